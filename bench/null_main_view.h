#pragma once

// A main window that draws nothing and keeps nothing.

#include "ui/IMainView.h"

class NullMainView : public IMainView {
 public:
  void set_tile_letter(TileRow, int, std::u16string_view) override {}
  void set_tile_colour(TileRow, int, Colour) override {}
  void clear_generation_log() override {}
  void append_generation_line(std::u16string_view) override {}
  void clear_offspring_log() override {}
  void append_offspring_line(std::u16string_view) override {}
  void set_generation_label(std::u16string_view) override {}
  std::u16string entry_text(EntryField field) const override {
    return field == EntryField::Mutations ? u"5" : u"100";
  }
  void set_entry_text(EntryField, std::u16string_view) override {}
  double speed_value() const override { return 100; }
  std::u16string pause_caption() const override { return u"Pause"; }
  void set_pause_caption(std::u16string_view) override {}
  int log_tab() const override { return generations_tab; }
  void select_log_tab(int) override {}
  void set_step_auto_repeat(bool) override {}
  void set_timer_interval(int) override {}
  void set_timer_enabled(bool) override {}
  void close_window() override {}
};
