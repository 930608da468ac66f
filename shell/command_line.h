#pragma once

// What the program's command line asks for before any window opens, and the
// display the windows need.

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

// Answers --help and --version on the standard output, without a display,
// and returns the exit status 0; returns nothing when the windows should
// open. Options it does not know may be Qt's own and are left to
// reject_unknown_options.
std::optional<int> answer_command_line(int argc, char* argv[]);

// Opens the application on its display. When no display can be opened, prints
// one line saying so and how to run the program on the standard error and
// ends the process with status 1, where Qt would abort it.
std::unique_ptr<QApplication> open_display(int& argc, char* argv[]);

// Once the application has taken its own options from arguments: for an
// option that no one knows, prints the error and a pointer to --help on the
// standard error and returns the exit status 1; else nothing.
std::optional<int> reject_unknown_options(const QStringList& arguments);
