#pragma once

// The main window as the simulation sees it: tiles, logs, labels, fields,
// the speed slider, the Pause button, the log tabs, the Step button's
// auto-repeat and the timer. Plain C++, so that the simulation can be driven
// and inspected without a window.

#include <cstdint>
#include <string>
#include <string_view>

// The three rows of letter tiles, top to bottom. Each holds 28 tiles,
// addressed by position 1 to 28 from left to right.
enum class TileRow { target, start, result };

// The settings fields, by control name.
enum class EntryField { Mutations, MaxGen, Offspring };

// 32-bit ARGB.
using Colour = std::uint32_t;

inline constexpr Colour match_colour = 0xFF9EF076;     // light green
inline constexpr Colour start_colour = 0xFFF2EF7C;     // light yellow
inline constexpr Colour mismatch_colour = 0xFFEDC7E1;  // light pink

// Tabs of TabControl1: the two logs and the chart.
inline constexpr int generations_tab = 0;
inline constexpr int offspring_tab = 1;
inline constexpr int chart_tab = 2;

// What the run controls have just done, for the window's status line.
enum class RunEvent {
  prepared,    // Run prepared a new run from the random start
  generation,  // a run computed a generation
  stepped,     // a Step computed a generation
  reached,     // the run reached the target phrase
  at_limit,    // the run reached its generation limit short of the target
  paused,      // Pause halted the run
  resumed,     // Continue resumed it
  new_start,   // Reset drew a new random start
};

struct RunReport {
  RunEvent event = RunEvent::prepared;
  std::int32_t generation = 0;        // generations computed since the run was prepared
  int score = 0;                      // letters of the current fittest that match, 0 to 28
  std::int32_t limit = 0;             // the run's generation limit
  std::int32_t chosen_offspring = 0;  // the offspring a generation kept, from 1; 0 if none
  bool operator==(const RunReport&) const = default;
};

class IMainView {
 public:
  virtual ~IMainView() = default;

  // text is one character or empty; position is 1 to 28.
  virtual void set_tile_letter(TileRow row, int position, std::u16string_view text) = 0;
  virtual void set_tile_colour(TileRow row, int position, Colour colour) = 0;

  virtual void clear_generation_log() = 0;
  virtual void append_generation_line(std::u16string_view line) = 0;
  virtual void clear_offspring_log() = 0;
  virtual void append_offspring_line(std::u16string_view line) = 0;

  virtual void set_generation_label(std::u16string_view text) = 0;

  // How the simulation stands: every generation and every change of the
  // run's state, in order. A tick that finds the run finished (after Continue)
  // reports its end once more.
  virtual void report_run(const RunReport& report) = 0;

  // The score (0 to 28) of the current fittest after a generation. Every
  // generation reports one, in order; generation 0, the random start's score,
  // comes when a run is prepared, right after the logs are cleared, and
  // begins a new run.
  virtual void report_score(std::int32_t generation, int score) = 0;

  // The field's text exactly as typed; empty when it holds no character.
  virtual std::u16string entry_text(EntryField field) const = 0;
  virtual void set_entry_text(EntryField field, std::u16string_view text) = 0;

  // The slider position: always one of 0, 10, 20, ..., 100.
  virtual double speed_value() const = 0;

  virtual std::u16string pause_caption() const = 0;
  virtual void set_pause_caption(std::u16string_view caption) = 0;

  // generations_tab, offspring_tab or chart_tab.
  virtual int log_tab() const = 0;
  virtual void select_log_tab(int tab) = 0;

  // Read by the Step button when a press begins; a press already held keeps
  // the setting it began with.
  virtual void set_step_auto_repeat(bool on) = 0;

  // Giving the running timer the period it already has, or enabling it while
  // it runs, does not restart its period. The period is 1000 ms until set.
  virtual void set_timer_interval(int milliseconds) = 0;
  virtual void set_timer_enabled(bool on) = 0;

  // Closes the main window, which ends the application.
  virtual void close_window() = 0;

  // Lets the window handle the events that came in while the simulation
  // computed, and repaint; the run controls may be called from in here.
  // Returns false once the application is ending, and then handles nothing.
  virtual bool handle_pending_events() = 0;
};
