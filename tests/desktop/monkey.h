#pragma once

// A seeded stream of random user input on the real program through the X
// server: clicks, keys and texts on whichever of its windows is on top (the
// main window, its menus, the About and Experiments windows, their file
// dialogs and message boxes), the main window's controls hit on purpose, and
// long work on large settings (instant runs of up to a million generations,
// Steps of millions of offspring, big experiments) with Pause, Exit and Quit
// coming in the middle of it.

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "tests/desktop/desktop_session.h"

class Monkey {
 public:
  Monkey(DesktopSession& session, std::uint64_t seed);

  // One event, drawn by weight; returns what it did, for the failure report.
  std::string event();
  // How many events of each kind were sent, and to which windows: the one
  // on top when each event began, by title ("(menu)" for pop-ups).
  const std::map<std::string, int>& counts() const { return counts_; }
  const std::map<std::string, int>& windows_met() const { return windows_met_; }

 private:
  int pick(int n);
  bool chance(int percent) { return pick(100) < percent; }
  template <class T, std::size_t N>
  const T& any(const T (&items)[N]) {
    return items[pick(static_cast<int>(N))];
  }
  void pause_ms(int ms);
  void click_in(const ScreenRect& rect, unsigned int button = 1, int times = 1);

  std::string click_anywhere();
  std::string click_control();
  std::string press_key();
  std::string type_setting();
  std::string type_text();
  std::string long_work();
  std::string move_slider();
  std::string hold_button();
  std::string open_menu();
  std::string open_file_dialog();
  std::string switch_window();
  std::string close_window();
  std::string turn_wheel();
  std::string drag();
  std::string wait();

  DesktopSession& session_;
  XDisplay& display_;
  std::mt19937_64 random_;
  std::map<std::string, int> counts_;
  std::map<std::string, int> windows_met_;
};
