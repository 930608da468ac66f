#include "tests/desktop/desktop_session.h"

#include <thread>

namespace {

// The main window's title, which no other window of the program has.
const std::string main_title = "Vorlix";

// Whether a window's title is title, alone or followed by the program's
// name as Qt adds it ("About — Vorlix").
bool titled(const std::string& shown, const std::string& title) {
  return shown == title || shown.rfind(title + " ", 0) == 0;
}

// A sanitizer build starts slowly on a busy machine.
constexpr double start_seconds = 60;

}  // namespace

DesktopSession::DesktopSession(XDisplay& display, std::string program,
                               const MainWindowLayout& layout)
    : display_(display), path_(std::move(program)), layout_(layout) {}

void DesktopSession::start() {
  program_ = std::make_unique<SandboxedProgram>(path_, std::vector<std::string>{});
  const std::optional<Window> window = wait_for_window(main_title, start_seconds);
  if (!window) fail("no main window within " + std::to_string(int(start_seconds)) + " s");
  main_window_ = *window;
  // The window manager places it; wait until it stays put.
  std::optional<ScreenRect> rect;
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::optional<ScreenRect> now = display_.rect_of(main_window_);
    if (now && rect && now->x == rect->x && now->y == rect->y) break;
    rect = now;
  }
  if (!rect) fail("the main window is not shown");
  main_rect_ = *rect;
  check_alive("start");
  find_client_area();
}

// The window is drawn once it has answered; a busy start may take longer.
void DesktopSession::find_client_area() {
  for (int tries = 0; tries < 100; ++tries) {
    const std::optional<int> fill =
        display_.find_colour_down(main_rect_.x + first_tile_fill_x, main_rect_.y,
                                  main_rect_.y + main_rect_.height, match_colour_rgb);
    if (fill) {
      client_top_ = *fill - main_rect_.y - first_tile_fill_y;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    check_alive("waiting for the window to be drawn");
  }
  fail("the target row's first tile is not to be seen");
}

std::optional<Window> DesktopSession::wait_for_window(const std::string& title, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    program_->read_output();
    if (const auto ending = program_->ending()) fail("the program ended (" + *ending + ")");
    for (const Window window : display_.windows_of(program_->pid()))
      if (titled(display_.title_of(window), title) && display_.rect_of(window)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::optional<ScreenRect> DesktopSession::wait_for_menu(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // A menu of a few entries, not a tooltip, and shown a moment, so that it
    // takes clicks.
    for (const Window window : display_.windows_of(program_->pid())) {
      const std::optional<ScreenRect> rect = display_.rect_of(window);
      if (display_.is_popup(window) && rect && rect->height >= 40) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return rect;
      }
    }
    check_alive("waiting for a menu");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::string DesktopSession::shown_titles() {
  std::string titles;
  for (const Window window : display_.windows_of(program_->pid()))
    if (display_.rect_of(window))
      titles += (titles.empty() ? "\"" : ", \"") + display_.title_of(window) + "\"" +
                (display_.is_popup(window) ? " (pop-up)" : "");
  return titles.empty() ? "none" : titles;
}

Window DesktopSession::top_window() {
  const std::vector<Window> windows = display_.windows_of(program_->pid());
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (display_.rect_of(*it)) return *it;
  return main_window_;
}

// Waits for the answer to a ping in short slices, so that a program that
// ends meanwhile is seen at once.
bool DesktopSession::answers_ping() {
  const long stamp = display_.send_ping(main_window_);
  const auto deadline = std::chrono::steady_clock::now() + freeze_limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (display_.wait_for_answer(stamp, std::chrono::milliseconds(50))) return true;
    program_->read_output();
    if (program_->ending()) return false;
  }
  return false;
}

bool DesktopSession::check_alive(const std::string& after) {
  display_.sync();
  // Qt answers a ping while it reads the X events, but hands input to the
  // widgets only after that: the second ping comes back once the event
  // before it has been handled.
  const bool answered = answers_ping() && answers_ping();
  program_->read_output();
  if (program_->sanitizer_report()) fail("sanitizer report after " + after);
  if (const auto ending = program_->ending()) {
    if (!program_->ended_cleanly()) fail("the program ended with " + *ending + " after " + after);
    program_.reset();
    return false;
  }
  if (const std::optional<ScreenRect> rect = display_.rect_of(main_window_)) main_rect_ = *rect;
  if (!answered)
    fail("the program did not answer a ping within " + std::to_string(freeze_limit.count()) +
         " ms after " + after);
  return true;
}

void DesktopSession::expect_clean_end(double seconds) {
  if (!program_->wait_for_end(seconds))
    fail("the program did not end within " + std::to_string(int(seconds)) + " s");
  if (!program_->ended_cleanly()) fail("the program ended with " + *program_->ending());
  program_.reset();
}

void DesktopSession::finish() {
  if (!program_) return;
  display_.key("q", {"Control_L"});
  display_.sync();
  expect_clean_end(60);
}

void DesktopSession::fail(const std::string& what) {
  std::string message = what;
  if (program_) {
    program_->read_output();
    if (const auto& report = program_->sanitizer_report()) message += ": " + *report;
  }
  throw DesktopFault(message);
}
