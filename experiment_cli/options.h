#pragma once

// The options of vorlix-experiment and the experiment they ask for.

#include <optional>
#include <stdexcept>
#include <string>

#include "experiment/plan.h"

// A bad option or value; what() is one line that names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings that --law gives the exact law of: one, or a sweep's, without
// building them, since a sweep of the law may run to billions of settings.
struct LawPlan {
  RunSettings base;
  std::optional<SweepRange> mutation_sweep;
  std::optional<SweepRange> offspring_sweep;
};

struct CommandLine {
  ExperimentPlan plan;
  std::optional<LawPlan> law;  // --law: the exact law instead of runs; then plan is unset
  int threads = 1;
  bool seed_given = false;  // else plan.seed was drawn from the clock
  std::string help;         // the help text when --help was given, else empty
};

// Reads argv (argv[0] the program's name). Numbers read as the main window
// reads its fields (decimal, or hexadecimal after "$", "x" or "0x"), within
// the same ranges. Throws UsageError.
CommandLine parse_command_line(int argc, const char* const* argv);
