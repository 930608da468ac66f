// vorlix-experiment's main block.

#include <unistd.h>

#include <iostream>

#include "experiment_cli/experiment_cli.h"

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  return run_command_line(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
