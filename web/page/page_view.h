#pragma once

// The main window as the page shows it: every operation of IMainView goes to
// the page's script (page_bridge.js), which draws the tiles, logs, fields and
// buttons. Long work hands the browser its turn through Asyncify, as the
// desktop's hands its event loop a turn.

#include <optional>

#include "evolution/IMainView.h"
#include "ui/announcement_pace.h"

class PageView : public IMainView {
 public:
  // The status line's speech fell due (the page's timer for it ran out).
  void speak();

  void set_tile_letter(TileRow row, int position, std::u16string_view text) override;
  void set_tile_colour(TileRow row, int position, Colour colour) override;

  void clear_generation_log() override;
  void append_generation_line(std::u16string_view line) override;
  void clear_offspring_log() override;
  void append_offspring_line(std::u16string_view line) override;

  void set_generation_label(std::u16string_view text) override;
  void report_run(const RunReport& report) override;
  void report_score(std::int32_t generation, int score) override;

  std::u16string entry_text(EntryField field) const override;
  void set_entry_text(EntryField field, std::u16string_view text) override;

  double speed_value() const override;

  std::u16string pause_caption() const override;
  void set_pause_caption(std::u16string_view caption) override;

  int log_tab() const override;
  void select_log_tab(int tab) override;

  void set_step_auto_repeat(bool on) override;

  void set_timer_interval(int milliseconds) override;
  void set_timer_enabled(bool on) override;

  void close_window() override;

  bool handle_pending_events() override;

 private:
  void schedule_speech();

  // What screen readers hear of the status line, at the desktop's pace.
  AnnouncementPace pace_;
  RunReport progress_;  // the newest generation of a run
  RunReport outcome_;   // the newest other report
};
