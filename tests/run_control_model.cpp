/*
 * Each control handler changes the flags, the shown state and the counts for the current event,
 * which begin_event() zeroes first. Run and Reset start over through prepare_run(), while Step and
 * tick() go on from the current generation. All generations pass through compute_generation(),
 * which asks the reached_target callback, so that must be set before one is computed.
 */
#include "tests/run_control_model.h"

#include <algorithm>
#include <map>
#include <string>

namespace {
constexpr int max_gen_field = 1;

// The timer period of each slider position; above 90 a Run is instant.
int period_of(int speed) {
  // Only the listed positions are valid; at() throws std::out_of_range for one such as 55.
  static const std::map<int, int> periods = {{0, 900},  {10, 800}, {20, 700}, {30, 600},
                                             {40, 500}, {50, 400}, {60, 300}, {70, 200},
                                             {80, 100}, {90, 1},   {100, 1}};
  return periods.at(speed);
}
}  // namespace

RunControlModel::RunControlModel() {
  prepare_run();
}

void RunControlModel::begin_event() {
  generations = 0;
  offspring_lines = false;
  rejected = false;
}

// Reads the fields in order and stops at the first rejected one; the
// generation limit is stored once its field has been read.
bool RunControlModel::read_settings() {
  for (int field = 0; field < 3; ++field) {
    if (!fields_[field]) {
      rejected = true;
      return false;
    }
    // A limit below 1 counts as 1. It stays stored even if the offspring field after it is
    // rejected.
    if (field == max_gen_field) max_generations_ = std::max(*fields_[field], std::int32_t{1});
  }
  return true;
}

bool RunControlModel::prepare_run() {
  // Cleared before the fields are read, so a rejected setting still lifts a stop but keeps the old
  // generation and finished flag.
  stop_requested_ = false;
  if (!read_settings()) return false;
  generation_ = 0;
  run_finished_ = false;
  return true;
}

// Returns whether the run is complete after this generation.
bool RunControlModel::compute_generation(bool stepping) {
  ++generation_;
  ++generations;
  const std::string digits = std::to_string(generation_);
  label.assign(digits.begin(), digits.end());
  if (stepping) offspring_lines = true;
  const bool at_target = reached_target();
  return at_target || generation_ >= max_generations_;
}

void RunControlModel::run() {
  if (caption == u"Continue") caption = u"Pause";
  // Set before the settings are read, so Pause responds even after a rejected Run.
  is_running_ = true;
  if (!prepare_run()) return;
  tab = 0;
  if (speed_ > 90) {
    timer_on = false;
    while (!stop_requested_ && !run_finished_) {
      if (compute_generation(false)) run_finished_ = true;
    }
    return;
  }
  period_ms = period_of(speed_);
  timer_on = true;
}

void RunControlModel::step() {
  timer_on = false;
  auto_repeat = tab != 1;
  if (!read_settings()) return;
  stop_requested_ = false;
  // The result is dropped: steps may count past the limit, 100 to 101, without finishing the run.
  compute_generation(true);
}

void RunControlModel::pause() {
  if (caption == u"Pause" && is_running_) {
    stop_requested_ = true;
    timer_on = false;
    caption = u"Continue";
  } else if (caption == u"Continue") {
    stop_requested_ = false;
    caption = u"Pause";
    is_running_ = true;
    timer_on = true;
  }
}

void RunControlModel::reset() {
  timer_on = false;
  is_running_ = false;
  stop_requested_ = true;
  if (!prepare_run()) return;
  caption = u"Pause";
}

void RunControlModel::slider(int position) {
  speed_ = position;
  period_ms = period_of(speed_);
}

void RunControlModel::tick() {
  if (!timer_on) return;
  // Continue after a finished run restarts the timer; this tick stops it without computing.
  if (run_finished_ || stop_requested_) {
    timer_on = false;
    return;
  }
  if (compute_generation(false)) {
    run_finished_ = true;
    timer_on = false;
  }
}
