/*
 * Implements IMainView without any window, so that the code driving a view can be timed apart from
 * the cost of drawing. Most output calls do nothing, while text stored by set_entry_text comes
 * back from entry_text and the remaining queries give preset answers. The derived view overrides
 * just the log calls, so settings and speed behave alike in both.
 */
#pragma once

// Main windows for benchmarks: one that draws nothing and keeps only the
// three settings fields, and one that also stores every log line.

#include <map>
#include <string>
#include <vector>

#include "evolution/IMainView.h"

class NullMainView : public IMainView {
 public:
  std::map<EntryField, std::u16string> fields = {
      {EntryField::Mutations, u"5"}, {EntryField::MaxGen, u"100"}, {EntryField::Offspring, u"100"}};
  double speed = 100;

  void set_tile_letter(TileRow, int, std::u16string_view) override {}
  void set_tile_colour(TileRow, int, Colour) override {}
  void clear_generation_log() override {}
  void append_generation_line(std::u16string_view) override {}
  void clear_offspring_log() override {}
  void append_offspring_line(std::u16string_view) override {}
  void set_generation_label(std::u16string_view) override {}
  void report_score(std::int32_t, int) override {}
  void report_run(const RunReport&) override {}
  // at() throws for a field missing from the map, so the initial entries must stay.
  std::u16string entry_text(EntryField field) const override { return fields.at(field); }
  void set_entry_text(EntryField field, std::u16string_view text) override { fields[field] = text; }
  double speed_value() const override { return speed; }
  std::u16string pause_caption() const override { return u"Pause"; }
  void set_pause_caption(std::u16string_view) override {}
  // The answer stays the same whatever tab select_log_tab was given.
  int log_tab() const override { return generations_tab; }
  void select_log_tab(int) override {}
  void set_step_auto_repeat(bool) override {}
  void set_timer_interval(int) override {}
  void set_timer_enabled(bool) override {}
  void close_window() override {}
  bool handle_pending_events() override { return true; }
};

class LineStoringView : public NullMainView {
 public:
  std::vector<std::u16string> generation_lines;
  std::vector<std::u16string> offspring_lines;

  // Clearing keeps the vector's capacity, so a repeated run can reuse it.
  void clear_generation_log() override { generation_lines.clear(); }
  // Copies the characters, since a string view does not own them.
  void append_generation_line(std::u16string_view line) override {
    generation_lines.emplace_back(line);
  }
  void clear_offspring_log() override { offspring_lines.clear(); }
  void append_offspring_line(std::u16string_view line) override {
    offspring_lines.emplace_back(line);
  }
};
