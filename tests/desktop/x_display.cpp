/*
 * Acts as user and as desktop towards the program over one Xlib connection. Pointer and keys are
 * faked through XTest, so they take the way of real input; activating, closing and pinging are
 * client messages; windows are found by the properties set on them. Xlib buffers requests, so the
 * methods flush where something must go out now, while press_keysym leaves that to its caller. A
 * ping takes two steps: send_ping gives a stamp, and wait_for_answer looks for that stamp among
 * the incoming events.
 */
#include "tests/desktop/x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the connection has an event or the deadline passes.
bool wait_readable(Display* display, Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return false;
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
  // The microseconds must stay below a million: 1500000 becomes 1 second and 500000 microseconds.
  timeval timeout{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(ConnectionNumber(display), &readable);
  // select wants the highest descriptor plus one. It gives 0 at the timeout and -1 on an error,
  // and both count as no event.
  return select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout) > 0;
}

// A window that is gone between listing and asking raises BadWindow, which
// is no fault of the program.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display $DISPLAY");
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor))
    throw std::runtime_error("the X server has no XTest extension");
  // Xlib's own handler would end the test process at the first error. The handler holds for the
  // whole process, not just this connection.
  XSetErrorHandler(ignore_error);
  root_ = DefaultRootWindow(display_);
  // The answers to pings go to the root window, for the window manager; Qt
  // sends them to those who listen there for structure changes.
  XSelectInput(display_, root_, StructureNotifyMask | SubstructureNotifyMask);
}

XDisplay::~XDisplay() {
  XCloseDisplay(display_);
}

std::vector<unsigned long> XDisplay::cardinals(Window window, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // Reads up to 65536 values of any type, so that it serves window lists as well as numbers. A
  // missing property or window gives an empty list.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1 << 16,
                         False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands over 32-bit items as an array of long, even where long has 64 bits.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

bool XDisplay::wait_for_window_manager(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    // A window manager that follows the EWMH standard sets this property on the root window.
    if (!cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::vector<Window> XDisplay::windows_of(pid_t pid) {
  std::vector<Window> found;
  const auto owned = [&](Window window) {
    const auto owner = cardinals(window, "_NET_WM_PID");
    return !owner.empty() && owner[0] == static_cast<unsigned long>(pid);
  };
  // This list runs from the bottom window to the top one, and found keeps that order.
  for (const unsigned long window : cardinals(root_, "_NET_CLIENT_LIST_STACKING"))
    if (owned(window)) found.push_back(window);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Pop-ups bypass the window manager and are missing from its list, so they are looked up among
  // the root's children. They are added last, after the managed windows.
  if (XQueryTree(display_, root_, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i)
      if (is_popup(children[i]) && owned(children[i])) found.push_back(children[i]);
    if (children != nullptr) XFree(children);
  }
  return found;
}

bool XDisplay::is_popup(Window window) {
  XWindowAttributes attributes;
  // override_redirect marks a window that the window manager leaves alone, such as a menu. Hidden
  // ones do not count.
  return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect &&
         attributes.map_state == IsViewable;
}

std::optional<ScreenRect> XDisplay::rect_of(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be the window manager's
  // frame, so the corner is translated to the root window.
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return std::nullopt;
  return ScreenRect{x, y, attributes.width, attributes.height};
}

// Qt names its windows in UTF-8 through _NET_WM_NAME.
std::string XDisplay::title_of(Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts units of 4 bytes, so up to 4096 bytes are read. A window without this name
  // gives an empty title.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display_, "UTF8_STRING", False), &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return title;
}

long XDisplay::send_ping(Window window) {
  // A new stamp for each ping, so that a late answer to an earlier one is not taken for this
  // one's.
  const long stamp = next_stamp_++;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "_NET_WM_PING", False));
  event.xclient.data.l[1] = stamp;
  // The program answers by sending the same message to the root window, with the stamp unchanged.
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
  return stamp;
}

bool XDisplay::wait_for_answer(long stamp, std::chrono::milliseconds limit) {
  const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  const auto ping = static_cast<long>(XInternAtom(display_, "_NET_WM_PING", False));
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // The queue must be emptied before waiting: select sees only the socket, not events that Xlib
    // has already read from it. Events other than the answer are dropped.
    while (XPending(display_) > 0) {
      XEvent answer;
      XNextEvent(display_, &answer);
      if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
          answer.xclient.data.l[0] == ping && answer.xclient.data.l[1] == stamp)
        return true;
    }
    if (!wait_readable(display_, deadline)) return false;
  }
}

void XDisplay::activate(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager, which the window manager obeys
  event.xclient.data.l[1] = CurrentTime;
  // The window manager listens on the root window with these masks; the window itself is named in
  // the message.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Keys go to the window that has the focus, so this waits until it has moved, for up to a
  // second. If it does not move, the method returns all the same.
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < deadline) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == window) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void XDisplay::close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;
  // Asks the window manager to close the window, as its title bar button does, instead of
  // destroying it.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

std::optional<int> XDisplay::find_colour_down(int x, int top, int bottom, unsigned long rgb) {
  if (bottom <= top) return std::nullopt;
  // Taken from the root window, so it shows what is on the screen, including anything that covers
  // the program.
  XImage* column = XGetImage(display_, root_, x, top, 1, static_cast<unsigned int>(bottom - top),
                             AllPlanes, ZPixmap);
  // A column that reaches off the screen raises an error, which ignore_error swallows, and there
  // is no image.
  if (column == nullptr) return std::nullopt;
  const auto near = [](unsigned long a, unsigned long b, int shift) {
    // Signed, because an unsigned difference below zero would wrap around. Each channel may be off
    // by 8: 0x9E, which is 158, accepts 150 to 166.
    const long difference = static_cast<long>((a >> shift) & 0xff) - static_cast<long>((b >> shift) & 0xff);
    return difference >= -8 && difference <= 8;
  };
  std::optional<int> found;
  for (int y = 0; y < bottom - top && !found; ++y) {
    const unsigned long pixel = XGetPixel(column, 0, y) & 0xffffff;  // a 24-bit TrueColor screen
    // The row is turned back into a screen position: row 7 of a column from 100 gives 107. The
    // loop stops at the topmost match.
    if (near(pixel, rgb, 16) && near(pixel, rgb, 8) && near(pixel, rgb, 0)) found = top + y;
  }
  XDestroyImage(column);
  return found;
}

bool XDisplay::selection_has_owner(const char* selection) {
  return XGetSelectionOwner(display_, XInternAtom(display_, selection, False)) != None;
}

void XDisplay::move_pointer(int x, int y) {
  // -1 stands for the screen that the pointer is on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XFlush(display_);
}

void XDisplay::button(unsigned int number, bool down) {
  XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
  XFlush(display_);
}

void XDisplay::click(int x, int y, unsigned int number, int times) {
  move_pointer(x, y);
  // 0 times only moves the pointer. Several clicks follow each other without a pause, so that two
  // count as a double click.
  for (int i = 0; i < times; ++i) {
    button(number, true);
    button(number, false);
  }
}

void XDisplay::press_keysym(KeySym keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // The code is 0 when no key of the current layout gives this keysym; then nothing is sent.
  if (code != 0) XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}

void XDisplay::key(const std::string& name, const std::vector<std::string>& held) {
  const KeySym keysym = XStringToKeysym(name.c_str());
  if (keysym == NoSymbol) throw std::invalid_argument("no key named " + name);
  for (const std::string& modifier : held) press_keysym(XStringToKeysym(modifier.c_str()), true);
  // Gives the program time to see the modifiers held before the key itself comes.
  if (!held.empty()) between_keys();
  press_keysym(keysym, true);
  press_keysym(keysym, false);
  if (!held.empty()) between_keys();
  // Released in the reverse order, the last one pressed first.
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    press_keysym(XStringToKeysym(it->c_str()), false);
  between_keys();
}

// Keys apart in time, as typed: Qt takes a release and a press of one key at
// the same instant for the keyboard's own repeat, and drops a character.
void XDisplay::between_keys() {
  // Without the flush, the keys would wait in the buffer and go out together after the sleep, with
  // no gap between them.
  XFlush(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(8));
}

// Printable ASCII characters are their own keysyms; those that the key's
// first level does not give need Shift.
void XDisplay::type(const std::string& text) {
  for (const char c : text) {
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    // Characters outside printable ASCII, such as a line break, are skipped without an error.
    if (keysym < 0x20 || keysym > 0x7e) continue;
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) continue;
    // For "a" the key's first level is "a" itself, so no Shift is needed; for "A" the same key
    // gives "a", which differs, so Shift is held.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    if (shifted) press_keysym(XK_Shift_L, true);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) press_keysym(XK_Shift_L, false);
    between_keys();
  }
}

void XDisplay::sync() {
  // Waits until the server has handled all requests sent so far. False keeps the events in the
  // queue, among them a ping's answer.
  XSync(display_, False);
}
