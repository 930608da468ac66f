// Runs through the real main window (offscreen) against the same runs through
// views that draw nothing or only store the lines, and through a window whose
// chart is left out, in one process, and prints how many times slower the
// window is. Each window run includes the painting that follows it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_windows.h"
#include "bench/null_main_view.h"
#include "bench/prepared_run.h"
#include "evolution/evolution.h"
#include "ui/MainUnit.h"
#include "ui_MainForm.h"

namespace {

// Through the view, with its tab in view.
void prepare(IMainView& view, const Settings& settings, int tab) {
  install_main_view(&view);
  view.select_log_tab(tab);
  prepare_run(view, settings);
}

// One click of a run control per iteration, with a tab in view: Run at the
// slider's top for an instant run, or Step.
void click(benchmark::State& state, void (*handler)(), IMainView& view, const Settings& settings,
           int tab, bool paints) {
  for (auto _ : state) {
    prepare(view, settings, tab);
    handler();
    if (paints) QCoreApplication::processEvents();
  }
  state.counters["generations"] = run_state.generation;
  state.counters["offspring"] = run_state.offspring_count;
}

// Keeps each benchmark's CPU time per iteration, to print the ratios after.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratio(const std::string& label, const std::string& window,
                   const std::string& reference, double goal) const {
    if (!times_.contains(window) || !times_.contains(reference)) return;
    const double ratio = times_.at(window) / times_.at(reference);
    std::printf("%-58s %6.3fx (goal at most %.2fx)\n", label.c_str(), ratio, goal);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  SilentShell shell;
  TMainForm window(shell);
  WindowWithoutChart window_without_chart(shell);
  if (!show_at_full_speed(window) || !show_at_full_speed(window_without_chart)) return 1;
  NullMainView null_view;
  LineStoringView storing_view;

  const Settings defaults{u"5", u"100", u"100"};
  const Settings one_offspring{u"100", u"100000", u"1"};
  const Settings many_offspring{u"5", u"100", u"100000"};
  using benchmark::RegisterBenchmark;
  const auto ms = benchmark::kMillisecond;
  const int logs = generations_tab;
  // The log a Step writes to is the one in view.
  const int offspring = offspring_tab;
  RegisterBenchmark("instant_run/defaults/window", click, RunButtonClick, std::ref(window),
                    defaults, logs, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/defaults/window_without_chart", click, RunButtonClick,
                    std::ref(window_without_chart), defaults, logs, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/defaults/window_chart_in_view", click, RunButtonClick,
                    std::ref(window), defaults, chart_tab, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/defaults/null_view", click, RunButtonClick, std::ref(null_view),
                    defaults, logs, false)
      ->Unit(ms);
  RegisterBenchmark("instant_run/100000x1/window", click, RunButtonClick, std::ref(window),
                    one_offspring, logs, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/100000x1/window_chart_in_view", click, RunButtonClick,
                    std::ref(window), one_offspring, chart_tab, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/100000x1/null_view", click, RunButtonClick, std::ref(null_view),
                    one_offspring, logs, false)
      ->Unit(ms);
  RegisterBenchmark("step/100000/window", click, StepButtonClick, std::ref(window), many_offspring,
                    offspring, true)
      ->Unit(ms);
  RegisterBenchmark("step/100000/storing_view", click, StepButtonClick, std::ref(storing_view),
                    many_offspring, offspring, false)
      ->Unit(ms);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nThe window against a view that draws nothing:\n");
  reporter.print_ratio("instant run, default settings", "instant_run/defaults/window",
                       "instant_run/defaults/null_view", 3);
  reporter.print_ratio("instant run, 100,000 generations of 1 offspring at 100 %",
                       "instant_run/100000x1/window", "instant_run/100000x1/null_view", 10);
  reporter.print_ratio("step of 100,000 offspring (against storing the lines)",
                       "step/100000/window", "step/100000/storing_view", 12);
  std::printf("\nThe window against the same window without its chart:\n");
  reporter.print_ratio("instant run, default settings, Generations tab in view",
                       "instant_run/defaults/window", "instant_run/defaults/window_without_chart",
                       1.05);
  reporter.print_ratio("instant run, default settings, Chart tab in view",
                       "instant_run/defaults/window_chart_in_view",
                       "instant_run/defaults/window_without_chart", 1.05);
  install_main_view(&window);
  return 0;
}
