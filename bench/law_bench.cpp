// The exact law's speed: the law of one setting with a limit of 1,000
// generations (goal under 10 ms), and the Map, the generations expected with
// no limit over % Mutations 1 to 100 by Offspring 1 to 10,000 in 40
// logarithmic steps, on every core (goal under 1 s) and on one thread.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "experiment/exact_law.h"
#include "experiment/experiment.h"
#include "experiment/law_map.h"

namespace {

// The limit is the one input that varies: it is registered with 1000 and with 2147483647, the
// largest std::int32_t. DoNotOptimize keeps the compiler from dropping a result nobody reads.
void one_setting(benchmark::State& state, std::int32_t limit) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        summarise_law({.mutation_percent = 5, .offspring_count = 100, .max_generations = limit}));
}

// Both ends are included, giving 100 entries; the text printed at the end of main states that
// count.
std::vector<std::int32_t> every_percent() {
  std::vector<std::int32_t> percents;
  for (std::int32_t percent = 1; percent <= 100; ++percent) percents.push_back(percent);
  return percents;
}

// Both axes are built before the timed loop, so an iteration measures compute_law_map alone. The
// cells counter is their product, 100 times the number of offspring counts.
void map(benchmark::State& state, int threads) {
  const std::vector<std::int32_t> percents = every_percent();
  const std::vector<std::int32_t> offspring = map_offspring_counts();
  for (auto _ : state) benchmark::DoNotOptimize(compute_law_map(percents, offspring, threads));
  state.counters["cells"] = static_cast<double>(percents.size() * offspring.size());
}

// Keeps each benchmark's wall-clock time per iteration, to compare with its goal.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  // The adjusted time is in the run's own unit, so dividing by that unit's multiplier gives
  // seconds: 8 ms / 1000 = 0.008. The key is the registered name without suffixes such as
  // "/real_time", which UseRealTime adds. The base class call still prints the usual table.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      seconds_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  // Gives 0 for a name with no recorded run, such as one left out by a filter.
  double seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

// Both times are passed in seconds and printed in milliseconds, so a goal of 0.010 reads as 10 ms.
// A time equal to the goal counts as missed.
void print_goal(const char* what, double seconds, double goal) {
  std::printf("  %s: %.3f ms (goal under %.0f ms): %s\n", what, seconds * 1e3, goal * 1e3,
              seconds < goal ? "met" : "missed");
}

}  // namespace

int main(int argc, char* argv[]) {
  const int cores = all_cores();
  // Used both to register the benchmark and to look up its time, so the two cannot differ.
  const std::string all = "map/threads:" + std::to_string(cores);
  benchmark::RegisterBenchmark("law/limit:1000", one_setting, 1000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("law/limit:2147483647", one_setting, 2147483647)
      ->Unit(benchmark::kMillisecond);
  // Wall-clock time is what the goal is about; the default CPU time of the main thread would leave
  // out work done on other threads.
  benchmark::RegisterBenchmark("map/threads:1", map, 1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(all.c_str(), map, cores)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nThe exact law at 5 %%, 100 offspring:\n");
  print_goal("one setting, limit 1000", reporter.seconds("law/limit:1000"), 0.010);
  std::printf("  one setting, limit 2147483647: %.3f ms\n",
              reporter.seconds("law/limit:2147483647") * 1e3);
  std::printf("The Map, 100 percentages x %zu offspring counts:\n", map_offspring_counts().size());
  print_goal(("on " + std::to_string(cores) + " threads").c_str(), reporter.seconds(all), 1.0);
  std::printf("  on 1 thread: %.3f ms\n", reporter.seconds("map/threads:1") * 1e3);
  return 0;
}
