#pragma once

// vorlix-experiment: runs an experiment and prints its rows as CSV.

#include <ostream>

// Runs the program on argv and returns its exit status: 0; 1 when out fails
// to take the rows; or 2 after a bad option or value, which writes one line
// to err and nothing to out. Draws a progress bar on err while it works when
// err_is_terminal.
int run_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     bool err_is_terminal);
