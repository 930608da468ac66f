// Runs through the real main window (offscreen) against the same runs through
// views that draw nothing or only store the lines, in one process, and prints
// how many times slower the window is. Each window run includes the painting
// that follows it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

#include "bench/null_main_view.h"
#include "evolution/evolution.h"
#include "ui/MainUnit.h"

namespace {

class SilentShell : public IMainFormShell {
 public:
  void show_about_box() override {}
  void show_help_file() override {}
  void report_exception(std::exception_ptr) noexcept override {}
  void end_application() override {}
};

struct Settings {
  std::u16string mutations, max_generations, offspring;
};

void use_settings(IMainView& view, const Settings& settings) {
  view.set_entry_text(EntryField::Mutations, settings.mutations);
  view.set_entry_text(EntryField::MaxGen, settings.max_generations);
  view.set_entry_text(EntryField::Offspring, settings.offspring);
}

// The same random draws in every repetition and through every view.
void prepare(IMainView& view, const Settings& settings) {
  install_main_view(&view);
  run_state = RunState{};
  use_settings(view, settings);
  use_fixed_reseed(20261218);
  set_random_start();
  initialize_run();
}

// One click of a run control per iteration: Run at the slider's top for an
// instant run, or Step.
void click(benchmark::State& state, void (*handler)(), IMainView& view, const Settings& settings,
           bool paints) {
  for (auto _ : state) {
    prepare(view, settings);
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
    std::printf("%-58s %6.2fx (goal at most %.0fx)\n", label.c_str(), ratio, goal);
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
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  window.controls().TrackBar1->setValue(100);
  window.select_log_tab(offspring_tab);  // the log a Step writes to is the one in view
  NullMainView null_view;
  LineStoringView storing_view;

  const Settings defaults{u"5", u"100", u"100"};
  const Settings one_offspring{u"100", u"100000", u"1"};
  const Settings many_offspring{u"5", u"100", u"100000"};
  using benchmark::RegisterBenchmark;
  const auto ms = benchmark::kMillisecond;
  RegisterBenchmark("instant_run/defaults/window", click, RunButtonClick, std::ref(window),
                    defaults, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/defaults/null_view", click, RunButtonClick, std::ref(null_view),
                    defaults, false)
      ->Unit(ms);
  RegisterBenchmark("instant_run/100000x1/window", click, RunButtonClick, std::ref(window),
                    one_offspring, true)
      ->Unit(ms);
  RegisterBenchmark("instant_run/100000x1/null_view", click, RunButtonClick, std::ref(null_view),
                    one_offspring, false)
      ->Unit(ms);
  RegisterBenchmark("step/100000/window", click, StepButtonClick, std::ref(window), many_offspring,
                    true)
      ->Unit(ms);
  RegisterBenchmark("step/100000/storing_view", click, StepButtonClick, std::ref(storing_view),
                    many_offspring, false)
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
  install_main_view(&window);
  return 0;
}
