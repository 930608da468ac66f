// Breeding speed: nanoseconds per offspring of make_new_generation at 1, 5,
// 34 and 100 % mutations, against the loop the engine had before the
// breeding kernel, measured in one run and printed as speed-ups; and the
// kernel alone with a generator of its own, as the experiments use it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/baseline_generation.h"
#include "bench/kernel_generation.h"
#include "bench/null_main_view.h"
#include "evolution/evolution.h"

namespace {

using Breeder = Phrase (*)(std::int32_t, const Phrase&, std::int32_t&);

void generation(benchmark::State& state, Breeder breed, std::int32_t percent) {
  NullMainView view;
  install_main_view(&view);
  run_state = RunState{};
  run_state.mutation_percent = percent;
  seed_random(1);
  for (auto _ : state) {
    std::int32_t child = 0;
    benchmark::DoNotOptimize(breed(bench_offspring, bench_parent, child));
  }
  state.counters["ns/offspring"] = nanoseconds_per_offspring(state);
  install_main_view(nullptr);
}

// Keeps each benchmark's CPU time per iteration, to print the ratios after.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void print_speed_up(std::int32_t percent) const {
    const std::string kernel = "make_new_generation/" + std::to_string(percent) + "%";
    const std::string baseline = "baseline/" + std::to_string(percent) + "%";
    if (!times_.contains(kernel) || !times_.contains(baseline)) return;
    std::printf("  %3d %%: %5.1f ns per offspring, %5.1fx faster than the baseline's %5.1f ns\n",
                percent, times_.at(kernel) * 1e6 / bench_offspring,
                times_.at(baseline) / times_.at(kernel),
                times_.at(baseline) * 1e6 / bench_offspring);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char* argv[]) {
  constexpr std::int32_t percents[] = {1, 5, 34, 100};
  for (const std::int32_t percent : percents) {
    const std::string rate = std::to_string(percent) + "%";
    benchmark::RegisterBenchmark(("make_new_generation/" + rate).c_str(), generation,
                                 make_new_generation, percent)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("baseline/" + rate).c_str(), generation,
                                 baseline_make_new_generation, percent)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("kernel_alone/" + rate).c_str(), kernel_generation, percent)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nmake_new_generation of %d offspring, in this run:\n", bench_offspring);
  for (const std::int32_t percent : percents) reporter.print_speed_up(percent);
  return 0;
}
