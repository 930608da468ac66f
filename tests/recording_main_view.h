#pragma once

// A main window that keeps everything the simulation shows in it, so that
// tests can read tiles, logs, fields and controls as a user would see them.

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "evolution/IMainView.h"

struct ScoreReport {
  std::int32_t generation = 0;
  int score = 0;
  bool operator==(const ScoreReport&) const = default;
};

inline void PrintTo(const ScoreReport& report, std::ostream* os) {
  *os << "(" << report.generation << ", " << report.score << ")";
}

inline void PrintTo(const RunReport& report, std::ostream* os) {
  *os << "(event " << static_cast<int>(report.event) << ", generation " << report.generation
      << ", score " << report.score << ", limit " << report.limit << ", offspring "
      << report.chosen_offspring << ")";
}

struct Tile {
  std::u16string letter;
  Colour colour = 0;
};

class RecordingMainView : public IMainView {
 public:
  std::array<std::array<Tile, 28>, 3> tiles;
  std::vector<std::u16string> generation_log;
  std::vector<std::u16string> offspring_log;
  int generation_log_clears = 0;
  std::vector<ScoreReport> scores;  // every report, oldest first
  std::u16string generation_label = u"--";
  std::vector<RunReport> run_reports;  // every report, oldest first
  std::map<EntryField, std::u16string> fields = {
      {EntryField::Mutations, u"5"}, {EntryField::MaxGen, u"100"}, {EntryField::Offspring, u"100"}};
  double speed = 50;
  std::u16string caption = u"Pause";
  int tab = generations_tab;
  bool step_auto_repeat = true;
  int timer_interval = 1000;
  bool timer_enabled = false;
  bool closed = false;  // by Exit, or by a test that closes the window otherwise

  // handle_pending_events counts its calls and runs one of events_while_busy
  // per call: what the user did while the simulation computed.
  int pending_event_handlings = 0;
  std::deque<std::function<void()>> events_while_busy;

  // Once this many more lines have been appended to either log, the next
  // one throws std::bad_alloc, as when memory runs out.
  std::size_t lines_until_out_of_memory = std::numeric_limits<std::size_t>::max();

  Tile& tile(TileRow row, int position) { return tiles[static_cast<int>(row)][position - 1]; }

  // The letters of a row as one text, a blank for an empty tile.
  std::u16string row_text(TileRow row) {
    std::u16string text;
    for (int position = 1; position <= 28; ++position) {
      const std::u16string& letter = tile(row, position).letter;
      text += letter.empty() ? u' ' : letter[0];
    }
    return text;
  }

  void set_tile_letter(TileRow row, int position, std::u16string_view text) override {
    tile(row, position).letter = text;
  }
  void set_tile_colour(TileRow row, int position, Colour colour) override {
    tile(row, position).colour = colour;
  }
  void clear_generation_log() override {
    generation_log.clear();
    ++generation_log_clears;
  }
  void append_generation_line(std::u16string_view line) override {
    use_memory_for_a_line();
    generation_log.emplace_back(line);
  }
  void clear_offspring_log() override { offspring_log.clear(); }
  void append_offspring_line(std::u16string_view line) override {
    use_memory_for_a_line();
    offspring_log.emplace_back(line);
  }
  void set_generation_label(std::u16string_view text) override { generation_label = text; }
  void report_score(std::int32_t generation, int score) override {
    scores.push_back({generation, score});
  }
  void report_run(const RunReport& report) override { run_reports.push_back(report); }
  std::u16string entry_text(EntryField field) const override { return fields.at(field); }
  void set_entry_text(EntryField field, std::u16string_view text) override { fields[field] = text; }
  double speed_value() const override { return speed; }
  std::u16string pause_caption() const override { return caption; }
  void set_pause_caption(std::u16string_view text) override { caption = text; }
  int log_tab() const override { return tab; }
  void select_log_tab(int index) override { tab = index; }
  void set_step_auto_repeat(bool on) override { step_auto_repeat = on; }
  void set_timer_interval(int milliseconds) override { timer_interval = milliseconds; }
  void set_timer_enabled(bool on) override { timer_enabled = on; }
  void close_window() override { closed = true; }
  void use_memory_for_a_line() {
    if (lines_until_out_of_memory == 0) throw std::bad_alloc();
    --lines_until_out_of_memory;
  }
  bool handle_pending_events() override {
    if (closed) return false;
    ++pending_event_handlings;
    if (!events_while_busy.empty()) {
      const std::function<void()> event = std::move(events_while_busy.front());
      events_while_busy.pop_front();
      event();
    }
    return !closed;
  }
};
