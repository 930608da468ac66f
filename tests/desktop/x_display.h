#pragma once

// The X server as the desktop tests meet it: the windows a process shows,
// input sent as a user's (XTest), and the window manager's ping, which only
// a program whose event loop runs answers.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

class XDisplay {
 public:
  // Connects to $DISPLAY; throws std::runtime_error when it cannot.
  XDisplay();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Waits up to limit for a window manager to announce itself.
  bool wait_for_window_manager(std::chrono::milliseconds limit);

  // The windows of process pid that the window manager shows, bottom to top,
  // then its mapped menus and other pop-ups on top of them.
  std::vector<Window> windows_of(pid_t pid);
  // Where a window's content lies on the screen; nullopt once it is gone.
  std::optional<ScreenRect> rect_of(Window window);
  std::string title_of(Window window);
  bool is_popup(Window window);

  // Sends the window manager's _NET_WM_PING to window; returns its stamp.
  long send_ping(Window window);
  // Waits up to limit for the answer to the ping of that stamp; false when
  // none came.
  bool wait_for_answer(long stamp, std::chrono::milliseconds limit);

  // Asks the window manager to bring window to the front and give it the
  // focus, as a click on its task-bar entry does, and waits up to a second
  // until it has the focus.
  void activate(Window window);
  // Asks window to close, as its title bar's close button does.
  void close(Window window);

  // The first y from top to bottom (exclusive) at which the screen shows
  // rgb (0xRRGGBB) at column x, within a few steps of each primary.
  std::optional<int> find_colour_down(int x, int top, int bottom, unsigned long rgb);

  // Whether any program owns the clipboard or the primary selection.
  bool selection_has_owner(const char* selection);

  // Input through XTest, as from the user's mouse and keyboard. Buttons are
  // X's: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  void move_pointer(int x, int y);
  void button(unsigned int number, bool down);
  void click(int x, int y, unsigned int number = 1, int times = 1);
  // A key by its keysym name ("Tab", "a", "F1"), with modifiers held
  // ("Control_L", "Shift_L", "Alt_L").
  void key(const std::string& name, const std::vector<std::string>& held = {});
  // Types printable ASCII text, with Shift where the keyboard needs it.
  void type(const std::string& text);
  // Sends what is queued and waits until the server has handled it.
  void sync();

 private:
  std::vector<unsigned long> cardinals(Window window, const char* property);
  void press_keysym(KeySym keysym, bool down);
  void between_keys();

  Display* display_ = nullptr;
  Window root_ = 0;
  long next_stamp_ = 1;
};
