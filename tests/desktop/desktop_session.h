#pragma once

// One run of the program on the X server, checked as a user would notice:
// it must not crash, must not report a sanitizer fault, and must answer the
// window manager's ping within freeze_limit after every event.

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/desktop/main_window_layout.h"
#include "tests/desktop/sandboxed_program.h"
#include "tests/desktop/x_display.h"

// What the tests find: a crash, a freeze, a sanitizer report, or a window
// that never came.
class DesktopFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::chrono::milliseconds freeze_limit{2000};

class DesktopSession {
 public:
  DesktopSession(XDisplay& display, std::string program, const MainWindowLayout& layout);

  // Starts the program and waits for its main window; throws DesktopFault.
  void start();
  bool running() const { return program_ != nullptr; }
  // After an event: throws DesktopFault when the program crashed, reported a
  // sanitizer fault or did not answer the ping in time; returns false when
  // it ended cleanly (then running() is false).
  bool check_alive(const std::string& after);
  // Waits up to seconds for the program to end by itself, as after Quit;
  // throws DesktopFault unless it ended cleanly.
  void expect_clean_end(double seconds);
  // Ends the program when it still runs, through its quit key, and checks
  // that it ends cleanly.
  void finish();

  XDisplay& display() { return display_; }
  pid_t pid() const { return program_->pid(); }
  Window main_window() const { return main_window_; }
  // The main window's content on the screen (it stays where it was while
  // hidden or covered).
  const ScreenRect& main_rect() const { return main_rect_; }
  // The program's window or pop-up on top; the main window when none is.
  Window top_window();
  ScreenRect control(const std::string& name) const {
    return layout_.control(main_rect_.x, main_rect_.y + client_top_, name);
  }
  // The menu bar's first entry, the program's menu.
  ScreenRect program_menu() const { return {main_rect_.x + 4, main_rect_.y, 40, client_top_}; }
  // Waits up to seconds for a menu of the program; where it is shown.
  std::optional<ScreenRect> wait_for_menu(double seconds);
  // The titles of the program's windows that are shown, for a report.
  std::string shown_titles();
  // Waits up to seconds for a window of the program titled title, alone or
  // followed by the program's name.
  std::optional<Window> wait_for_window(const std::string& title, double seconds);

 private:
  bool answers_ping();
  void find_client_area();
  [[noreturn]] void fail(const std::string& what);

  XDisplay& display_;
  std::string path_;
  const MainWindowLayout& layout_;
  std::unique_ptr<SandboxedProgram> program_;
  Window main_window_ = 0;
  ScreenRect main_rect_;
  int client_top_ = 0;  // the client area's top within the main window
};
