#include "evolution/live_work.h"

#include "evolution/run_state.h"

namespace {
constexpr long work_per_clock_reading = 1024;
// With a log insertion of a few milliseconds and a repaint on top, the window
// then goes no longer than some 50 ms without its events, also on X11.
constexpr std::chrono::milliseconds live_period{25};

WorkClock work_clock = &std::chrono::steady_clock::now;
int scope_depth = 0;
std::chrono::steady_clock::time_point computing_since;

void start_measuring() {
  live_work_detail::work_until_clock_reading = work_per_clock_reading;
  computing_since = work_clock();
}
}  // namespace

ComputingScope::ComputingScope() {
  if (scope_depth++ == 0) start_measuring();
}

ComputingScope::~ComputingScope() {
  --scope_depth;
}

void live_work_detail::read_clock() {
  work_until_clock_reading = work_per_clock_reading;
  if (scope_depth == 0 || work_clock() - computing_since < live_period) return;
  if (!main_view().handle_pending_events()) {
    run_state.stop_requested = true;
    run_state.is_running = false;
  }
  // Time spent in there, with the About window open for instance, is not
  // computing.
  start_measuring();
}

void use_work_clock(WorkClock clock) {
  work_clock = clock;
}
