#pragma once

// Long work, an instant run or a generation of many offspring, keeps the
// window live: after every 25 ms or so of computing it lets the window handle
// its pending events and repaint, and it stops when the application ends.

#include <chrono>

namespace live_work_detail {
inline long work_until_clock_reading = 1;
void read_clock();
}  // namespace live_work_detail

// Marks work for as long as it computes. The outermost scope starts the
// measuring of computing time; outside every scope let_window_live does
// nothing.
class ComputingScope {
 public:
  ComputingScope();
  ~ComputingScope();
  ComputingScope(const ComputingScope&) = delete;
  ComputingScope& operator=(const ComputingScope&) = delete;
};

// Called by work between its pieces, with the amount of work done since the
// last call: 1 for an offspring or a generation. It reads the clock only
// once per 1024 of work. Once 25 ms of computing have passed since the work
// began or since the window last handled its events, the window handles
// them, so Pause, Exit and the other live controls act in there. When the
// application is ending, it sets stop_requested and clears is_running, as
// Exit does, so that the work stops.
inline void let_window_live(long work = 1) {
  live_work_detail::work_until_clock_reading -= work;
  if (live_work_detail::work_until_clock_reading <= 0) live_work_detail::read_clock();
}

// The clock that measures computing time; the steady clock unless a test
// puts a scripted one in its place.
using WorkClock = std::chrono::steady_clock::time_point (*)();
void use_work_clock(WorkClock clock);
