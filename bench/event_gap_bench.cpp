// How long the real main window goes without handling its events during long
// work: the longest gap between two turns of its event loop while one click
// computes an instant run of 1,000,000 generations of 1 offspring at 100 %, or
// a Step of 1,000,000 offspring. A zero timer marks every turn. Offscreen
// unless QT_QPA_PLATFORM names a platform; bench/under_xvfb.sh runs it on xcb.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_windows.h"
#include "bench/goals.h"
#include "bench/prepared_run.h"
#include "evolution/evolution.h"
#include "ui/MainUnit.h"
#include "ui_MainForm.h"

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, double> longest_gaps_ms;

// One click per iteration. The gaps run from the click to the first turn,
// between turns, and from the last turn to the click's return.
void longest_gap(benchmark::State& state, const std::string& name, void (*handler)(),
                 const Settings& settings) {
  Clock::time_point last_turn;
  Clock::duration longest{};
  const auto turn = [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last_turn);
    last_turn = now;
  };
  QTimer turns;
  turns.setInterval(0);
  QObject::connect(&turns, &QTimer::timeout, turn);
  for (auto _ : state) {
    prepare_run(main_view(), settings);
    QCoreApplication::processEvents();
    turns.start();
    last_turn = Clock::now();
    handler();
    turn();
    turns.stop();
    QCoreApplication::processEvents();
  }
  const double ms = std::chrono::duration<double, std::milli>(longest).count();
  state.counters["longest_gap_ms"] = ms;
  state.counters["generations"] = run_state.generation;
  longest_gaps_ms[name] = ms;
}

}  // namespace

int main(int argc, char* argv[]) {
  WindowBench bench(argc, argv);
  TMainForm& window = bench.window;
  if (!show_at_full_speed(window)) return 1;

  const Settings long_run{u"100", u"1000000", u"1"};
  const Settings big_step{u"5", u"100", u"1000000"};
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("longest_gap/instant_run_1000000x1", longest_gap,
                               "instant run, 1,000,000 x 1 at 100 %", RunButtonClick, long_run)
      ->Unit(ms)
      ->Iterations(3);
  benchmark::RegisterBenchmark("longest_gap/step_1000000",
                               [&](benchmark::State& state) {
                                 window.select_log_tab(offspring_tab);
                                 longest_gap(state, "Step of 1,000,000 offspring", StepButtonClick,
                                             big_step);
                               })
      ->Unit(ms)
      ->Iterations(3);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n");
  Goals goals;
  const std::string platform = QGuiApplication::platformName().toStdString();
  for (const auto& [name, gap] : longest_gaps_ms)
    goals.at_most("longest time without event handling, " + name + ", " + platform, gap, 50,
                  "%.1f ms");
  return goals.exit_status();
}
