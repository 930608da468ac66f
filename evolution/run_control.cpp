/*
 * Turns the window's button, slider and timer events into changes of run_state and of the window's
 * timer, and leaves the computing to the engine. Run prepares a run, then either computes it in
 * one call or starts the timer, whose ticks compute one generation each until the run is complete
 * or stop_requested is set. Pause and Continue are one button, told apart by its caption alone, so
 * the caption has to change together with the state.
 */
#include "evolution/run_control.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "evolution/engine.h"
#include "evolution/flag_scope.h"
#include "evolution/settings.h"

namespace {
constexpr std::u16string_view pause_text = u"Pause";
constexpr std::u16string_view continue_text = u"Continue";
}  // namespace

Speed speed_from_slider(double value) {
  assert(value >= 0.0 && value <= 100.0);
  if (value > 90.0) return {.instant = true, .period_ms = 1};
  // Truncation makes the period fall in steps of 10 ms: 42.7 gives (90 - 42) * 10 = 480, while
  // 90.0 gives 0, which the next line raises to 1.
  const int period = (90 - static_cast<int>(std::trunc(value))) * 10;
  return {.instant = false, .period_ms = std::max(period, 1)};
}

void RunButtonClick() {
  IMainView& view = main_view();
  // If a paused run's Continue caption stayed, the next click on that button would resume instead
  // of pausing the new run.
  if (view.pause_caption() == continue_text) view.set_pause_caption(pause_text);
  run_state.is_running = true;
  initialize_run();
  // A run writes no offspring lines; the Generations and Chart tabs show it.
  if (view.log_tab() == offspring_tab) view.select_log_tab(generations_tab);
  report_event(RunEvent::prepared);
  const Speed speed = speed_from_slider(view.speed_value());
  if (speed.instant) {
    view.set_timer_enabled(false);
    do_run();
    return;
  }
  run_state.timer_interval = speed.period_ms;
  view.set_timer_interval(run_state.timer_interval);
  view.set_timer_enabled(true);
}

void StepButtonClick() {
  IMainView& view = main_view();
  view.set_timer_enabled(false);
  view.set_step_auto_repeat(view.log_tab() != offspring_tab);
  const FlagScope stepping(run_state.is_stepping);
  get_settings();
  // Clears a stop left by an earlier Pause or Reset, which would otherwise still be set when this
  // generation starts.
  run_state.stop_requested = false;
  do_one_generation();
}

void PauseButtonClick() {
  IMainView& view = main_view();
  const std::u16string caption = view.pause_caption();
  if (caption == pause_text && run_state.is_running) {
    run_state.stop_requested = true;
    view.set_timer_enabled(false);
    view.set_pause_caption(continue_text);
    report_event(RunEvent::paused);
  } else if (caption == continue_text) {
    run_state.stop_requested = false;
    view.set_pause_caption(pause_text);
    run_state.is_running = true;
    view.set_timer_enabled(true);
    report_event(RunEvent::resumed);
  } else if (run_state.is_stepping) {
    // A long Step outside a run: its breeding stops, and nothing else changes.
    run_state.stop_requested = true;
  }
}

void ResetButtonClick() {
  IMainView& view = main_view();
  view.set_timer_enabled(false);
  run_state.is_running = false;
  run_state.stop_requested = true;
  set_random_start();
  initialize_run();
  for (int position = 1; position <= phrase_length; ++position) {
    view.set_tile_colour(TileRow::result, position, mismatch_colour);
    view.set_tile_letter(TileRow::result, position, u"");
  }
  view.set_pause_caption(pause_text);
  report_event(RunEvent::new_start);
}

void ExitButtonClick() {
  run_state.stop_requested = true;
  run_state.is_running = false;
  main_view().close_window();
}

void TrackBar1Change() {
  run_state.timer_interval = speed_from_slider(main_view().speed_value()).period_ms;
  main_view().set_timer_interval(run_state.timer_interval);
}

void Timer1Timer() {
  if (run_state.run_finished || run_state.stop_requested) {
    main_view().set_timer_enabled(false);
    if (run_state.run_finished) report_end_of_run();
    return;
  }
  // The window stays live during long work, so a tick can arrive while a generation is still being
  // computed; it is dropped rather than starting a second one inside the first.
  if (run_state.in_generation) return;
  do_one_generation();
  if (run_is_complete()) {
    finish_run();
    main_view().set_timer_enabled(false);
  }
}
