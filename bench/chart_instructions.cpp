// Instant runs at the default settings through the real main window
// (offscreen), each followed by the painting it causes, so that
// `valgrind --tool=callgrind --toggle-collect=run_and_paint*` counts what a
// run costs with the chart and without it, the Generations tab in view. The
// argument picks the window: "chart" or "no-chart". Prints the number of runs.
//
// With the Chart tab in view the chart redraws by the clock, which callgrind
// slows down many times over: window_bench measures that case.

#include <QApplication>
#include <cstdio>
#include <string>

#include "bench/bench_windows.h"
#include "evolution/evolution.h"
#include "ui_MainForm.h"

[[gnu::noinline]] void run_and_paint() {
  RunButtonClick();
  QCoreApplication::processEvents();
}

// Shows the window and counts its runs; 1 when it is never exposed.
template <class Window>
int run_through(int& argc, char** argv) {
  WindowBench<Window> bench(argc, argv);
  if (!show_at_full_speed(bench.window)) return 1;
  constexpr int runs = 20;
  for (int i = 0; i < runs; ++i) {
    run_state = RunState{};
    use_fixed_reseed(20261218);
    set_random_start();
    initialize_run();
    run_and_paint();
  }
  std::printf("%d\n", runs);
  return 0;
}

int main(int argc, char* argv[]) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "chart") return run_through<TMainForm>(argc, argv);
  if (mode == "no-chart") return run_through<WindowWithoutChart>(argc, argv);
  std::fprintf(stderr, "usage: %s chart|no-chart\n", argv[0]);
  return 2;
}
