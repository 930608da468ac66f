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

  // The control named name (as in the description: "RunButton") on the
  // screen, the client area's top left corner being at client_x, client_y;
  // throws std::out_of_range for another name.
  ScreenRect control(int client_x, int client_y, const std::string& name) const;
  const std::map<std::string, ScreenRect>& controls() const { return controls_; }

 private:
  std::map<std::string, ScreenRect> controls_;  // in client-area coordinates
};

// The client area's top, found by sight between the menu bar and the status
// line, whose heights depend on the fonts: the first tile of the target row
// stands at 25, 24 of the client area, and its square's fill, 1 unit inside
// its outline, has the match colour (light green, 0x9EF076).
inline constexpr int first_tile_fill_x = 28;
inline constexpr int first_tile_fill_y = 25;
inline constexpr unsigned long match_colour_rgb = 0x9EF076;
