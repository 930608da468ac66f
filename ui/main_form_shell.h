#pragma once

// What the main window asks of the application around it. The shell
// implements it; window tests put a recording one in its place.

#include <exception>

class IMainFormShell {
 public:
  virtual ~IMainFormShell() = default;

  // Shows the About window modally and returns when it has been closed.
  virtual void show_about_box() = 0;

  // Shows the Experiments window, its settings taken from the main window's
  // fields unless an experiment is running there; returns at once.
  virtual void show_experiments() = 0;

  // Opens the help document, or says that it cannot be found.
  virtual void show_help_file() = 0;

  // Tells the user about an exception that left an event handler.
  virtual void report_exception(std::exception_ptr error) noexcept = 0;

  // Ends the application: the main window has closed, or Quit was chosen.
  // The windows live on until every handler has returned.
  virtual void end_application() = 0;

  // True once end_application was called: work in progress must stop.
  virtual bool is_ending() const = 0;
};
