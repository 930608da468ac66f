/*
 * Sends random input to the program, with all choices drawn from one seeded generator. Each call
 * of event draws an action by weight; the action draws its own details through pick, chance and
 * any, sends the input through the display and returns words for the report. Places come from the
 * session at the time of the action, since windows come and go between events. A change in the
 * number or order of draws, or in a table's length, changes what a given seed does from there on.
 */
#include "tests/desktop/monkey.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

struct Key {
  const char* name;
  std::vector<std::string> held;
};

// Return and Escape without a modifier stand twice, so each is drawn twice as often as another
// entry. The names must be X keysym names: XDisplay::key throws for a key it does not know.
const Key keys[] = {
    {"Tab", {}},         {"Tab", {"Shift_L"}},      {"Left", {}},
    {"Right", {}},       {"Up", {}},                {"Down", {}},
    {"Home", {}},        {"End", {}},               {"Prior", {}},
    {"Next", {}},        {"space", {}},             {"Return", {}},
    {"Return", {}},      {"Escape", {}},            {"Escape", {}},
    {"BackSpace", {}},   {"Delete", {}},            {"Menu", {}},
    {"F1", {}},          {"F10", {"Shift_L"}},      {"a", {"Control_L"}},
    {"c", {"Control_L"}}, {"v", {"Control_L"}},     {"x", {"Control_L"}},
    {"z", {"Control_L"}}, {"Insert", {"Shift_L"}},  {"e", {"Control_L"}},
    {"s", {"Alt_L"}},    {"c", {"Alt_L"}},          {"n", {"Alt_L"}},
    {"x", {"Alt_L"}},    {"v", {"Alt_L"}},          {"r", {"Alt_L"}},
    {"m", {"Alt_L"}},    {"g", {"Alt_L"}},          {"w", {"Alt_L"}},
    {"0", {}},           {"5", {}},                 {"9", {}},
    {"minus", {}},       {"dollar", {}},            {"x", {}},
    {"q", {}},           {"F4", {"Alt_L"}},
};

// The settings a user may type: usual ones, rejected ones, and large ones
// that make long work.
const char* const settings[] = {
    "1",       "5",       "20",      "100",     "250",        "0",         "-3",
    "$1F",     "x10",     "abc",     "",        " 42",        "2147483647", "99999999999",
    "100000",  "1000000", "2000000", "500000",  "1000000",    "50",        "100",
};

const char* const texts[] = {
    "runs",    "chart",   "monkey file", "a.csv",    "b.png", "12345", "0",
    "1000000", "-1",      "seed 7",      "$FFFFFFFF", "..",   "x",     "99999999999999999999",
};

const char* const fields[] = {"Mutations", "MaxGen", "Offspring"};
// PauseButton and TabControl1 stand twice: each is drawn 2 times in 12, the others once. A name
// that the window description lacks makes control throw std::out_of_range.
const char* const controls_to_hit[] = {
    "RunButton", "StepButton", "PauseButton", "PauseButton", "ResetButton", "TrackBar1",
    "HelpButton", "TabControl1", "TabControl1", "Mutations", "MaxGen", "Offspring",
};

}  // namespace

Monkey::Monkey(DesktopSession& session, std::uint64_t seed)
    : session_(session), display_(session.display()), random_(seed) {}

int Monkey::pick(int n) {
  // Gives 0 to n - 1; n must be above zero, as the remainder is undefined for zero.
  return static_cast<int>(random_() % static_cast<std::uint64_t>(n));
}

void Monkey::pause_ms(int ms) {
  // The server has handled the input sent so far before the pause starts, so the pause is not
  // spent on requests still in the buffer.
  display_.sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Monkey::click_in(const ScreenRect& rect, unsigned int button, int times) {
  // An empty side counts as 1, because pick cannot take zero. The offset is at most width - 1, so
  // the point stays inside the rectangle.
  display_.click(rect.x + pick(std::max(1, rect.width)), rect.y + pick(std::max(1, rect.height)),
                 button, times);
}

std::string Monkey::click_anywhere() {
  const std::optional<ScreenRect> rect = display_.rect_of(session_.top_window());
  // The window on top may have been closed or hidden since it was listed; then there is no
  // rectangle.
  if (!rect) return "no window to click";
  const int which = pick(100);
  // Draws 0 to 84 give the left button, 85 to 94 the right one and 95 to 99 the middle one.
  const unsigned int button = which < 85 ? 1 : which < 95 ? 3 : 2;
  const int times = chance(8) ? 2 : 1;
  click_in(*rect, button, times);
  return "click " + std::to_string(button) + " x" + std::to_string(times) + " in the top window";
}

std::string Monkey::click_control() {
  const std::string name = any(controls_to_hit);
  // The main window is not raised first: a window that covers the control gets the click instead.
  click_in(session_.control(name));
  return "click on " + name;
}

std::string Monkey::press_key() {
  const Key& key = any(keys);
  display_.key(key.name, key.held);
  std::string held;
  // Shift_L with Tab is reported as "key Shift_L+Tab".
  for (const std::string& modifier : key.held) held += modifier + "+";
  return "key " + held + key.name;
}

std::string Monkey::type_setting() {
  const std::string field = any(fields);
  const std::string text = any(settings);
  click_in(session_.control(field));
  // Selects the old text so that the new one replaces it. For the empty setting no character
  // follows, and the old text stays.
  display_.key("a", {"Control_L"});
  display_.type(text);
  if (chance(30)) display_.key("Return");
  return "setting " + field + " := \"" + text + "\"";
}

std::string Monkey::type_text() {
  const std::string text = any(texts);
  // No click comes first, so the text goes to whatever has the keyboard focus.
  display_.type(text);
  if (chance(40)) display_.key("Return");
  return "text \"" + text + "\"";
}

// Large settings, then the work they make, now and then stopped in the middle
// by Pause, Exit or the quit key.
std::string Monkey::long_work() {
  std::string what;
  const auto set = [&](const char* field, const std::string& value) {
    click_in(session_.control(field));
    display_.key("a", {"Control_L"});
    display_.type(value);
  };
  display_.activate(session_.top_window());
  if (chance(50)) {
    // pick(20) gives 0 to 19, so the number runs from 100000 to 2000000; a draw of 4 gives 500000.
    const std::string offspring = std::to_string((1 + pick(20)) * 100000);
    set("Offspring", offspring);
    click_in(session_.control("StepButton"));
    what = "Step of " + offspring + " offspring";
  } else {
    const std::string generations = std::to_string((1 + pick(10)) * 100000);
    set("Offspring", std::to_string(1 + pick(200)));
    set("MaxGen", generations);
    // The click gives the slider the keyboard focus, so that End goes to it and not to the field
    // typed in before.
    click_in(session_.control("TrackBar1"));
    display_.key("End");
    click_in(session_.control("RunButton"));
    what = "instant run of up to " + generations + " generations";
  }
  if (chance(50)) {
    // Up to 1.5 seconds, so that the stop comes at different stages of the work, or after it.
    pause_ms(pick(1500));
    const int stop = pick(100);
    // Of the stops, 60 in 100 are Pause, 25 are Exit and 15 are the quit key.
    if (stop < 60) {
      click_in(session_.control("PauseButton"));
      what += ", then Pause";
    } else if (stop < 85) {
      click_in(session_.control("ExitButton"));
      what += ", then Exit";
    } else {
      display_.key("q", {"Control_L"});
      what += ", then the quit key";
    }
  }
  return what;
}

std::string Monkey::move_slider() {
  click_in(session_.control("TrackBar1"));
  static const char* const slider_keys[] = {"End", "Home", "Left", "Right", "Prior", "Next"};
  for (int presses = 1 + pick(3); presses > 0; --presses) display_.key(any(slider_keys));
  return "slider moved";
}

// The Step button repeats while held.
std::string Monkey::hold_button() {
  const ScreenRect rect = session_.control(chance(70) ? "StepButton" : "RunButton");
  // The faked button press carries no position: it happens where the pointer is, so the move must
  // come first.
  display_.move_pointer(rect.x + rect.width / 2, rect.y + rect.height / 2);
  display_.button(1, true);
  pause_ms(pick(1000));
  // Without this release the button would stay down through the events that follow.
  display_.button(1, false);
  return "held a button";
}

// The program's menu on the menu bar, then one of its entries or none.
std::string Monkey::open_menu() {
  click_in(session_.program_menu());
  pause_ms(50);
  // 0 to 3 choose an entry, 4 closes the menu without choosing.
  const int entry = pick(5);
  if (entry == 4) {
    display_.key("Escape");
    return "menu opened and closed";
  }
  // Down is pressed entry + 1 times, as the menu opens with nothing selected: a draw of 2 presses
  // it three times and is reported as entry 3.
  for (int i = 0; i <= entry; ++i) display_.key("Down");
  display_.key("Return");
  return "menu entry " + std::to_string(entry + 1);
}

// The file dialogs: the chart's "Save chart as PNG..." from its context
// menu, or the Experiments window's export and chart saving (after a start,
// which may still be running then).
std::string Monkey::open_file_dialog() {
  // The clicks and the shortcut below are meant for the main window, so it must be in front and
  // have the focus.
  display_.activate(session_.main_window());
  if (chance(50)) {
    const ScreenRect tabs = session_.control("TabControl1");
    display_.click(tabs.x + 200, tabs.y + 10);  // the Chart tab's header
    pause_ms(100);
    display_.click(tabs.x + tabs.width / 2, tabs.y + tabs.height / 2, 3);
    pause_ms(300);
    display_.key("Down");
    display_.key("Return");
    return "the chart's save dialog";
  }
  display_.key("e", {"Control_L"});
  // Time for the window to open; Alt+S sent too early would go to the main window.
  pause_ms(500);
  display_.key("s", {"Alt_L"});
  pause_ms(pick(2000));
  const bool export_csv = chance(50);
  display_.key(export_csv ? "x" : "v", {"Alt_L"});
  return export_csv ? "the experiments' CSV export" : "the experiments' chart save";
}

std::string Monkey::switch_window() {
  const std::vector<Window> windows = display_.windows_of(session_.pid());
  if (windows.empty()) return "no window to switch to";
  const Window window = windows[static_cast<std::size_t>(pick(static_cast<int>(windows.size())))];
  display_.activate(window);
  return "activated \"" + display_.title_of(window) + "\"";
}

// The title bar's close button of the window on top, the main window's now
// and then, which ends the program.
std::string Monkey::close_window() {
  const Window window = chance(10) ? session_.main_window() : session_.top_window();
  // Read before closing, because a window that is gone has no title to report.
  const std::string title = display_.title_of(window);
  display_.close(window);
  return "closed \"" + title + "\"";
}

std::string Monkey::turn_wheel() {
  const std::optional<ScreenRect> rect = display_.rect_of(session_.top_window());
  if (!rect) return "no window for the wheel";
  // X sends the wheel as button 4 for up and 5 for down, one click for each notch.
  click_in(*rect, chance(50) ? 4 : 5, 1 + pick(5));
  return "wheel turned";
}

std::string Monkey::drag() {
  const std::optional<ScreenRect> rect = display_.rect_of(session_.top_window());
  if (!rect) return "no window to drag in";
  click_in(*rect, 1, 0);  // moves there
  // The moves between this press and the release make the drag. They use click_in with 0 times,
  // which sends no button event that could end it early.
  display_.button(1, true);
  for (int moves = 1 + pick(6); moves > 0; --moves) click_in(*rect, 1, 0);
  display_.button(1, false);
  return "drag";
}

std::string Monkey::wait() {
  pause_ms(pick(400));
  return "wait";
}

std::string Monkey::event() {
  struct Kind {
    int weight;
    const char* name;
    std::string (Monkey::*act)();
  };
  // The weights add up to 1000, the range of the draw below, so each is a share in a thousand.
  // When one changes, another must make up for it: a smaller sum leaves draws that do nothing, a
  // larger one cuts off the last kinds.
  static constexpr Kind kinds[] = {
      {230, "clicks anywhere", &Monkey::click_anywhere},
      {130, "clicks on controls", &Monkey::click_control},
      {200, "keys", &Monkey::press_key},
      {110, "settings typed", &Monkey::type_setting},
      {50, "texts typed", &Monkey::type_text},
      {45, "long works", &Monkey::long_work},
      {30, "slider moves", &Monkey::move_slider},
      {15, "held buttons", &Monkey::hold_button},
      {45, "menus", &Monkey::open_menu},
      {20, "file dialogs", &Monkey::open_file_dialog},
      {35, "window switches", &Monkey::switch_window},
      {15, "window closings", &Monkey::close_window},
      {20, "wheel turns", &Monkey::turn_wheel},
      {20, "drags", &Monkey::drag},
      {35, "waits", &Monkey::wait},
  };
  const Window top = session_.top_window();
  // Counted before the action, which may close this window or open another.
  ++windows_met_[display_.is_popup(top) ? "(menu)" : "\"" + display_.title_of(top) + "\""];
  // Each weight passed over is taken off the draw. 400 is not below 230 and becomes 170, is not
  // below 130 and becomes 40, and 40 is below 200: a key is pressed.
  int draw = pick(1000);
  for (const Kind& kind : kinds) {
    if (draw < kind.weight) {
      ++counts_[kind.name];
      const std::string what = (this->*kind.act)();
      // A user's pace, at which windows open and work starts between events.
      pause_ms(10 + pick(70));
      return what;
    }
    draw -= kind.weight;
  }
  return "nothing";
}
