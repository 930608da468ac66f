#pragma once

// Prints the benchmarks as they run and keeps each one's CPU and wall-clock
// time per iteration, in its own time unit, by the name it was registered
// under, so that ratios can be taken from the times of one run. Of a
// benchmark repeated by fastest_of it keeps the fastest repetition, which
// other work on a busy machine disturbs the least.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> kept;
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "min") {
        times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(),
                                              run.counters};
        kept.push_back(run);
      }
    ConsoleReporter::ReportRuns(kept);
  }

  // Whether the benchmark ran (a filter may leave it out).
  bool ran(const std::string& name) const { return times_.contains(name); }
  double cpu_time(const std::string& name) const { return times_.at(name).cpu; }
  double real_time(const std::string& name) const { return times_.at(name).real; }
  double counter(const std::string& name, const std::string& counter) const {
    return times_.at(name).counters.at(counter).value;
  }

 private:
  struct Times {
    double cpu = 0, real = 0;
    benchmark::UserCounters counters;
  };
  std::map<std::string, Times> times_;
};

// Repeats the benchmark and keeps only its fastest repetition, as "min".
// With --benchmark_enable_random_interleaving the repetitions of all
// benchmarks are run in a random order, so that a busy spell of the machine
// falls on some repetitions of each instead of on all of one.
inline benchmark::internal::Benchmark* fastest_of(int repetitions,
                                                  benchmark::internal::Benchmark* benchmark) {
  return benchmark->Repetitions(repetitions)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true);
}

// benchmark::Initialize with the repetitions interleaved, unless the command
// line says otherwise.
inline void initialize_interleaved(int& argc, char** argv) {
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  static std::vector<char*> arguments;
  arguments.assign(argv, argv + argc);
  arguments.insert(arguments.begin() + 1, interleaved);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
}
