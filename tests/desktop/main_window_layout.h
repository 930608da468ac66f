#pragma once

// Where the main window's controls are, read from its window description, so
// that the desktop tests find them the way a user does, by sight, and follow
// any change of the layout.

#include <map>
#include <string>

#include "tests/desktop/x_display.h"

class MainWindowLayout {
 public:
  // Reads the controls placed directly on the window's client area from the
  // description file; throws std::runtime_error when it holds none.
  explicit MainWindowLayout(const std::string& description_file);

  // The control named name (as in the description: "RunButton") inside the
  // main window shown at window; throws std::out_of_range for another name.
  ScreenRect control(const ScreenRect& window, const std::string& name) const;
  // The menu bar's first entry, the program's menu.
  ScreenRect program_menu(const ScreenRect& window) const;
  const std::map<std::string, ScreenRect>& controls() const { return controls_; }

 private:
  // The client area lies below the menu bar, at the window's bottom.
  int client_top(const ScreenRect& window) const { return window.height - client_height_; }

  std::map<std::string, ScreenRect> controls_;  // in client-area coordinates
  int client_height_ = 0;
};
