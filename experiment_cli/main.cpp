// vorlix-experiment's main block.

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "experiment_cli/experiment_cli.h"

int main(int argc, char* argv[]) {
  // A closed pipe shows as a failed write, so that the threads stop in order;
  // the program then ends by the signal, quietly, as other programs do.
  std::signal(SIGPIPE, SIG_IGN);
  DescriptorOutput out(STDOUT_FILENO);
  const int status = run_command_line(argc, argv, out, std::cerr, isatty(STDERR_FILENO) == 1);
  if (status == closed_pipe_status) {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return status;
}
