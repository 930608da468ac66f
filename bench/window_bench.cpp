// Runs through the real main window (offscreen) against the same runs
// through views that draw nothing, a Step's log against Qt's own floor (a
// bare QPlainTextEdit fed the same lines), and the window against the same
// window whose chart is left out, each pair with the same tab in view. All
// in one process, each figure the fastest of a few repetitions, timed in the
// CPU time of the thread that computes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_windows.h"
#include "bench/goals.h"
#include "bench/null_main_view.h"
#include "bench/prepared_run.h"
#include "bench/timing_reporter.h"
#include "evolution/evolution.h"
#include "ui/MainUnit.h"

namespace {

// CPU seconds of the calling thread.
double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Through the view, with its tab in view.
void prepare(IMainView& view, const Settings& settings, int tab) {
  install_main_view(&view);
  view.select_log_tab(tab);
  prepare_run(view, settings);
}

// One click of a run control per iteration, with a tab in view: Run at the
// slider's top for an instant run, or Step. The click's own time is the
// iteration's; the repaint that follows it, when paints, is timed apart.
void click(benchmark::State& state, void (*handler)(), IMainView& view, const Settings& settings,
           int tab, bool paints) {
  double repaint = 0;
  for (auto _ : state) {
    prepare(view, settings, tab);
    const double start = thread_seconds();
    handler();
    const double clicked = thread_seconds();
    if (paints) QCoreApplication::processEvents();
    repaint += thread_seconds() - clicked;
    state.SetIterationTime(clicked - start);
  }
  state.counters["repaint_ms"] = repaint * 1e3 / static_cast<double>(state.iterations());
}

// The same click, its repaint counted in.
void click_and_paint(benchmark::State& state, void (*handler)(), IMainView& view,
                     const Settings& settings, int tab) {
  for (auto _ : state) {
    prepare(view, settings, tab);
    const double start = thread_seconds();
    handler();
    QCoreApplication::processEvents();
    state.SetIterationTime(thread_seconds() - start);
  }
}

// The offspring lines of a Step with settings, as the window's log gets them,
// in the batches the log inserts at once.
QStringList offspring_batches(const Settings& settings) {
  LineStoringView lines;
  prepare(lines, settings, offspring_tab);
  StepButtonClick();
  install_main_view(nullptr);
  QStringList batches(QString{});
  for (const std::u16string& line : lines.offspring_lines) {
    if (batches.back().size() >= (qsizetype{1} << 17)) batches.append(QString{});
    if (!batches.back().isEmpty()) batches.back() += u'\n';
    batches.back() += QString::fromStdU16String(line);
  }
  return batches;
}

// Qt's floor for a Step's log: a bare QPlainTextEdit of the log's size and
// font, shown, fed the same lines in the same batches and painted once.
void bare_log(benchmark::State& state, const TMainForm& window, const QStringList& batches) {
  const QPlainTextEdit& log = *window.controls().OffspringMemo;
  for (auto _ : state) {
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setFont(log.font());
    bare.resize(log.size());
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare)) state.SkipWithError("never exposed");
    const double start = thread_seconds();
    for (const QString& batch : batches) bare.appendPlainText(batch);
    QCoreApplication::processEvents();
    state.SetIterationTime(thread_seconds() - start);
  }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* benchmark) {
  return fastest_of(7, benchmark)->UseManualTime()->Unit(benchmark::kMillisecond);
}

const Settings defaults{u"5", u"100", u"100"};
const Settings one_offspring{u"100", u"100000", u"1"};
const Settings many_offspring{u"5", u"100", u"100000"};

void register_benchmarks(TMainForm& window, TMainForm& without_chart, IMainView& null_view,
                         IMainView& storing_view, const QStringList& step_lines) {
  using benchmark::RegisterBenchmark;
  const int logs = generations_tab;
  timed(RegisterBenchmark("instant_run/defaults/window", click, RunButtonClick, std::ref(window),
                          defaults, logs, true));
  timed(RegisterBenchmark("instant_run/defaults/null_view", click, RunButtonClick,
                          std::ref(null_view), defaults, logs, false));
  timed(RegisterBenchmark("instant_run/100000x1/window", click, RunButtonClick, std::ref(window),
                          one_offspring, logs, true));
  timed(RegisterBenchmark("instant_run/100000x1/null_view", click, RunButtonClick,
                          std::ref(null_view), one_offspring, logs, false));
  // The log a Step writes to is the one in view.
  timed(RegisterBenchmark("step/100000/window", click_and_paint, StepButtonClick, std::ref(window),
                          many_offspring, offspring_tab));
  timed(RegisterBenchmark("step/100000/bare_log", bare_log, std::cref(window), step_lines));
  timed(RegisterBenchmark("step/100000/storing_view", click_and_paint, StepButtonClick,
                          std::ref(storing_view), many_offspring, offspring_tab));
  for (const auto& [tab, name] : {std::pair{logs, "generations"}, std::pair{chart_tab, "chart"}}) {
    const std::string in_view = std::string("instant_run/defaults/") + name + "_tab/";
    timed(RegisterBenchmark((in_view + "window").c_str(), click_and_paint, RunButtonClick,
                            std::ref(window), defaults, tab));
    timed(RegisterBenchmark((in_view + "window_without_chart").c_str(), click_and_paint,
                            RunButtonClick, std::ref(without_chart), defaults, tab));
  }
}

double ratio(const TimingReporter& times, const std::string& name, const std::string& against) {
  return times.real_time(name) / times.real_time(against);
}

void report(const TimingReporter& times, Goals& goals) {
  std::printf("\n");
  goals.at_most("instant run, defaults: window / view that draws nothing",
                ratio(times, "instant_run/defaults/window", "instant_run/defaults/null_view"), 3,
                "%.2fx");
  goals.at_most("instant run, 100,000 x 1 at 100 %: window / view that draws nothing",
                ratio(times, "instant_run/100000x1/window", "instant_run/100000x1/null_view"), 10,
                "%.2fx");
  goals.at_most("Step of 100,000: window / bare QPlainTextEdit fed the same lines",
                ratio(times, "step/100000/window", "step/100000/bare_log"), 1.25, "%.2fx");
  goals.at_most("instant run, defaults, Generations tab: window / window without chart",
                ratio(times, "instant_run/defaults/generations_tab/window",
                      "instant_run/defaults/generations_tab/window_without_chart"),
                1.05, "%.3fx");
  goals.at_most("instant run, defaults, Chart tab: window / window without chart",
                ratio(times, "instant_run/defaults/chart_tab/window",
                      "instant_run/defaults/chart_tab/window_without_chart"),
                1.05, "%.3fx");
  std::printf(
      "\n  Not in the ratios: the repaint after the instant run at the defaults, %.2f ms;\n"
      "  the Step through a view that only stores its lines, %.1f ms.\n",
      times.counter("instant_run/defaults/window", "repaint_ms"),
      times.real_time("step/100000/storing_view"));
}

}  // namespace

int main(int argc, char* argv[]) {
  WindowBench bench(argc, argv);
  WindowWithoutChart without_chart(bench.shell);
  if (!show_at_full_speed(bench.window) || !show_at_full_speed(without_chart)) return 1;
  NullMainView null_view;
  LineStoringView storing_view;
  const QStringList step_lines = offspring_batches(many_offspring);
  register_benchmarks(bench.window, without_chart, null_view, storing_view, step_lines);

  initialize_interleaved(argc, argv);
  TimingReporter times;
  benchmark::RunSpecifiedBenchmarks(&times);
  Goals goals;
  report(times, goals);
  install_main_view(&bench.window);
  return goals.exit_status();
}
