// Experiment speed: 20,000 runs at the defaults with a limit of 1000
// generations, on one thread and on every core, against what the breeding
// kernel's own speed predicts (offspring bred x nanoseconds per offspring);
// and how long a cancel takes to stop every thread. The ratios are printed
// from the times of this one run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "bench/goals.h"
#include "bench/kernel_generation.h"
#include "bench/timing_reporter.h"
#include "experiment/experiment.h"

namespace {

constexpr std::int64_t runs = 20000;

ExperimentPlan defaults_to_1000() {
  ExperimentPlan plan;
  plan.settings = {{.mutation_percent = 5, .offspring_count = 100, .max_generations = 1000}};
  plan.runs_per_setting = runs;
  plan.seed = 20000;
  return plan;
}

double offspring_bred = 0;  // by one experiment, the same on any number of threads

void experiment(benchmark::State& state, int threads) {
  for (auto _ : state) {
    const ExperimentResults results = run_experiment(defaults_to_1000(), threads);
    const RunTally& tally = results.tallies.front();
    offspring_bred = static_cast<double>(tally.stopped()) * 1000 * 100;
    for (const RunTally::Count& count : tally.reached_counts())
      offspring_bred +=
          static_cast<double>(count.generations) * static_cast<double>(count.runs) * 100;
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * runs,
                                                benchmark::Counter::kIsRate);
}

// From cancel() to the last thread's end, with every thread in the middle of
// a generation of 2147483647 offspring.
void cancel(benchmark::State& state) {
  ExperimentPlan plan;
  plan.settings = {{.offspring_count = 2147483647, .max_generations = 2147483647}};
  plan.runs_per_setting = 1000;
  for (auto _ : state) {
    TallySink tally(plan);
    Experiment endless(plan, tally, all_cores());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    endless.cancel();
    endless.wait();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const int cores = all_cores();
  const std::string one = "experiment/threads:1";
  const std::string all = "experiment/threads:" + std::to_string(cores);
  benchmark::RegisterBenchmark("kernel/5%", kernel_generation, 5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(one.c_str(), experiment, 1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark(all.c_str(), experiment, cores)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::RegisterBenchmark("cancel", cancel)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(10);
  benchmark::Initialize(&argc, argv);
  TimingReporter times;
  benchmark::RunSpecifiedBenchmarks(&times);

  // The benchmarks report in milliseconds.
  const auto seconds = [&times](const std::string& name) {
    return times.ran(name) ? times.real_time(name) / 1e3 : 0;
  };
  const double single = seconds(one), parallel = seconds(all);
  const double kernel_ns = seconds("kernel/5%") * 1e9 / bench_offspring;
  Goals goals;
  if (single > 0 && parallel > 0) {
    std::printf("\n%lld runs at 5 %%, 100 offspring, limit 1000: %.0f offspring bred\n",
                static_cast<long long>(runs), offspring_bred);
    std::printf("  1 thread:   %.3f s, %.1f ns per offspring bred\n", single,
                single * 1e9 / offspring_bred);
    std::printf("  %d threads: %.3f s\n", cores, parallel);
    goals.at_least(
        "on every core, times faster than on 1 thread (0.6 x " + std::to_string(cores) + " cores)",
        single / parallel, 0.6 * cores, "%.1fx");
  }
  if (single > 0 && kernel_ns > 0)
    std::printf(
        "  the kernel alone: %.1f ns per offspring, predicting %.3f s on 1 thread;"
        " measured/predicted %.2f\n",
        kernel_ns, offspring_bred * kernel_ns / 1e9, single / (offspring_bred * kernel_ns / 1e9));
  if (const double stop = seconds("cancel"); stop > 0)
    std::printf("  cancel: every thread stopped %.2f ms after it, on average\n", stop * 1e3);
  return goals.exit_status();
}
