// The desktop tests: the real program on a real X server with a window
// manager, driven through XTest as a user drives it (run it through
// run_on_x_server.sh, which starts both).
//
//   desktop_driver monkey PROGRAM MAIN_FORM_UI [EVENTS]
//     random events (2,000 unless given), from the seed in
//     VORLIX_MONKEY_SEED or else a new one, which is printed, so that a
//     failure can be replayed; VORLIX_MONKEY_EVENTS replaces EVENTS, and
//     VORLIX_MONKEY_TRACE=1 prints every event as it is sent.
//   desktop_driver paste PROGRAM MAIN_FORM_UI
//     pastes into every text field of both windows while no program owns
//     the clipboard or the selection.
//   desktop_driver session PROGRAM MAIN_FORM_UI
//     a short scripted session that ends through the menu's Quit, so that
//     the program's exit is checked, by the leak sanitizer among others.
//
// After every event the program must answer the window manager's ping
// within 2 s, must not have crashed and must have reported no sanitizer
// fault. Exit status 0 when it passed, 1 when it failed.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "tests/desktop/desktop_session.h"
#include "tests/desktop/monkey.h"

namespace {

std::uint64_t environment_number(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void pause_ms(XDisplay& display, int ms) {
  display.sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ScreenRect centre_of(const ScreenRect& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2, 1, 1};
}

void click(DesktopSession& session, const std::string& control) {
  const ScreenRect at = centre_of(session.control(control));
  session.display().click(at.x, at.y);
}

Window wait_for(DesktopSession& session, const std::string& title) {
  const std::optional<Window> window = session.wait_for_window(title, 30);
  if (!window)
    throw DesktopFault("the window \"" + title + "\" did not open; shown: " +
                       session.shown_titles());
  return *window;
}

void set_field(DesktopSession& session, const std::string& field, const std::string& text) {
  click(session, field);
  session.display().key("a", {"Control_L"});
  session.display().type(text);
  session.check_alive("typing " + text + " into " + field);
}

int run_monkey(DesktopSession& session, int events) {
  const std::uint64_t seed = environment_number("VORLIX_MONKEY_SEED", std::random_device{}());
  std::cout << "monkey seed " << seed << ", " << events
            << " events (VORLIX_MONKEY_SEED=" << seed << " replays them)" << std::endl;
  Monkey monkey(session, seed);
  std::deque<std::string> recent;
  int starts = 0;
  const bool trace = environment_number("VORLIX_MONKEY_TRACE", 0) != 0;
  const auto began = std::chrono::steady_clock::now();
  try {
    for (int event = 1; event <= events; ++event) {
      if (!session.running()) {
        session.start();
        ++starts;
        if (trace) std::cout << seconds_since(began) << " s  started" << std::endl;
      }
      recent.push_back(std::to_string(event) + ": " + monkey.event());
      if (recent.size() > 12) recent.pop_front();
      if (trace) std::cout << seconds_since(began) << " s  " << recent.back() << std::endl;
      session.check_alive("event " + recent.back());
    }
    session.finish();
  } catch (const DesktopFault& fault) {
    std::cout << "FAILED with seed " << seed << ": " << fault.what() << "\nlast events:\n";
    for (const std::string& line : recent) std::cout << "  " << line << '\n';
    return 1;
  }
  std::cout << "monkey passed: seed " << seed << ", " << events << " events in "
            << static_cast<int>(seconds_since(began)) << " s, " << starts
            << " program starts, no freeze over " << freeze_limit.count()
            << " ms, no crash, no sanitizer report\n";
  for (const auto& [kind, count] : monkey.counts()) std::cout << "  " << count << ' ' << kind << '\n';
  std::cout << "events begun with each window on top:\n";
  for (const auto& [title, count] : monkey.windows_met())
    std::cout << "  " << count << ' ' << title << '\n';
  return 0;
}

// Ctrl+V, Shift+Insert and a middle click at a point of the focused field.
void paste_three_ways(DesktopSession& session, const ScreenRect& at, const std::string& where) {
  XDisplay& display = session.display();
  display.key("v", {"Control_L"});
  session.check_alive("Ctrl+V in " + where);
  display.key("Insert", {"Shift_L"});
  session.check_alive("Shift+Insert in " + where);
  display.click(at.x, at.y, 2);
  session.check_alive("a middle click in " + where);
}

int run_paste(DesktopSession& session) {
  XDisplay& display = session.display();
  try {
    session.start();
    if (display.selection_has_owner("CLIPBOARD") || display.selection_has_owner("PRIMARY"))
      throw DesktopFault("a program owns the clipboard or the selection; the test needs none");

    const ScreenRect tabs = session.control("TabControl1");
    const ScreenRect log{tabs.x + tabs.width / 2, tabs.y + tabs.height * 2 / 3, 1, 1};
    for (const int tab : {0, 1}) {
      display.click(tabs.x + 40 + 80 * tab, tabs.y + 10);  // the tab's header
      display.click(log.x, log.y);
      paste_three_ways(session, log, tab == 0 ? "the Generations log" : "the Offspring log");
    }
    for (const char* field : {"Mutations", "MaxGen", "Offspring"}) {
      click(session, field);
      paste_three_ways(session, centre_of(session.control(field)), field);
    }

    display.activate(session.main_window());
    session.check_alive("activating the main window");
    display.key("e", {"Control_L"});
    const std::optional<ScreenRect> rect = display.rect_of(wait_for(session, "Experiments"));
    // Every control of the window in turn, the seed field among them.
    for (int stop = 0; stop < 24; ++stop) {
      display.key("Tab");
      display.key("v", {"Control_L"});
      display.key("Insert", {"Shift_L"});
      session.check_alive("a paste at focus stop " + std::to_string(stop) + " of Experiments");
    }
    if (rect) display.click(rect->x + rect->width / 4, rect->y + rect->height / 3, 2);
    session.check_alive("a middle click in Experiments");
    session.finish();
  } catch (const DesktopFault& fault) {
    std::cout << "FAILED: " << fault.what() << '\n';
    return 1;
  }
  std::cout << "paste with no clipboard owner passed: the logs, the three fields and every "
               "control of the Experiments window\n";
  return 0;
}

// The program's menu, then a click on its entry 1 (About), 2
// (Experiments...) or 3 (Quit), each a third of the menu's height.
void choose_menu_entry(DesktopSession& session, int entry) {
  XDisplay& display = session.display();
  const ScreenRect menu = centre_of(session.program_menu());
  display.activate(session.main_window());
  session.check_alive("activating the main window");
  display.click(menu.x, menu.y);
  const std::optional<ScreenRect> shown = session.wait_for_menu(30);
  if (!shown) throw DesktopFault("the program's menu did not open");
  // Onto the entry first, as a hand moves, so that the menu marks it.
  const int x = shown->x + shown->width / 3;
  const int y = shown->y + shown->height * (2 * entry - 1) / 6;
  display.move_pointer(x, y - 2);
  pause_ms(display, 100);
  display.click(x, y);
}

int run_session(DesktopSession& session) {
  XDisplay& display = session.display();
  const auto press = [&](const std::string& control) {
    click(session, control);
    session.check_alive("a click on " + control);
  };
  try {
    session.start();
    for (int i = 0; i < 3; ++i) press("StepButton");
    press("RunButton");
    pause_ms(display, 1000);
    press("PauseButton");
    press("ResetButton");

    set_field(session, "Offspring", "1000");
    set_field(session, "MaxGen", "5000");
    const ScreenRect slider = session.control("TrackBar1");
    display.click(slider.x + slider.width - 2, slider.y + slider.height / 2);  // Fast
    session.check_alive("moving the slider");
    press("RunButton");
    pause_ms(display, 1000);

    choose_menu_entry(session, 1);
    wait_for(session, "About");
    display.key("Escape");
    session.check_alive("closing the About window");

    display.activate(session.main_window());
    session.check_alive("activating the main window");
    display.key("e", {"Control_L"});
    const Window experiments = wait_for(session, "Experiments");
    session.check_alive("opening the Experiments window");
    display.key("s", {"Alt_L"});  // Start
    pause_ms(display, 3000);
    session.check_alive("an experiment");
    display.close(experiments);
    session.check_alive("closing the Experiments window");

    choose_menu_entry(session, 3);
    session.expect_clean_end(60);
  } catch (const DesktopFault& fault) {
    std::cout << "FAILED: " << fault.what() << '\n';
    return 1;
  }
  std::cout << "scripted session passed: it ended through Quit with status 0 and no sanitizer "
               "report\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: desktop_driver monkey|paste|session PROGRAM MAIN_FORM_UI [EVENTS]\n";
    return 2;
  }
  const std::string mode = argv[1];
  try {
    XDisplay display;
    if (!display.wait_for_window_manager(std::chrono::seconds(30))) {
      std::cout << "FAILED: no window manager on the X server\n";
      return 1;
    }
    const MainWindowLayout layout(argv[3]);
    DesktopSession session(display, argv[2], layout);
    if (mode == "monkey") {
      const auto events = static_cast<int>(
          environment_number("VORLIX_MONKEY_EVENTS", argc > 4 ? std::stoul(argv[4]) : 2000));
      return run_monkey(session, events);
    }
    if (mode == "paste") return run_paste(session);
    if (mode == "session") return run_session(session);
  } catch (const std::exception& error) {
    std::cout << "FAILED: " << error.what() << '\n';
    return 1;
  }
  std::cerr << "unknown mode " << mode << '\n';
  return 2;
}
