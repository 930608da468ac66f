#pragma once

// vorlix-experiment: runs an experiment and prints its rows as CSV.

#include <ostream>

#include "experiment_cli/output.h"

// The status run_command_line returns when the reader of the output closed
// it: that of a program ended by SIGPIPE, which main ends by.
inline constexpr int closed_pipe_status = 128 + 13;

// Runs the program on argv and returns its exit status: 0 once every row (or
// the help) is written; 1 when out cannot take them, after one line on err
// that names the output and the reason; closed_pipe_status, quietly, when
// the reader of out has closed it; or 2 after a bad option or value, which
// writes one line to err and nothing to out. The rows go out in run order as
// the runs finish. Draws a progress bar on err while it works when
// err_is_terminal.
int run_command_line(int argc, const char* const* argv, Output& out, std::ostream& err,
                     bool err_is_terminal);
