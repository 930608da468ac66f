// Breeding speed, measured in one run and printed as ratios: make_new_generation
// against the loop the engine had before the breeding kernel, for
// generations of 100,000 offspring and for small ones; and each way of
// breeding alone by rate, which shows where drawing gaps and drawing
// positions cross.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/baseline_generation.h"
#include "bench/goals.h"
#include "bench/kernel_generation.h"
#include "bench/null_main_view.h"
#include "bench/timing_reporter.h"
#include "evolution/evolution.h"

namespace {

using Breeder = Phrase (*)(std::int32_t, const Phrase&, std::int32_t&);

// One generation of count offspring per iteration, through the engine's
// breeding or the old loop, with a view that draws nothing.
void generation(benchmark::State& state, Breeder breed, std::int32_t percent, std::int32_t count) {
  // The old loop calls main_view() for each generation, so a view must be installed before
  // breeding, and it is uninstalled before this local object goes out of scope.
  NullMainView view;
  install_main_view(&view);
  run_state = RunState{};
  run_state.mutation_percent = percent;
  // Seeds the engine's generator; the old loop draws from baseline_detail::state, which carries on
  // from one benchmark to the next.
  seed_random(1);
  for (auto _ : state) {
    std::int32_t child = 0;
    // The bred phrase is dropped and bench_parent used again, so the work per iteration does not
    // drift as a phrase improves.
    benchmark::DoNotOptimize(breed(count, bench_parent, child));
  }
  state.counters["ns/offspring"] = nanoseconds_per_offspring(state, count);
  install_main_view(nullptr);
}

// Part of the benchmark names: 5 gives "5%" and so the key "large/5%/kernel", which the print
// functions must spell the same way.
std::string rate_name(std::int32_t percent) {
  return std::to_string(percent) + "%";
}

struct Method {
  const char* name;
  BreedingMethod method;
};
// The names form the middle part of keys such as "method/gaps/5%" and appear under "fastest" and
// "chosen"; their order must match the column headings in print_methods().
const Method methods[] = {{"gaps", BreedingMethod::gaps},
                          {"vector", BreedingMethod::positions_vector},
                          {"vector_avx2", BreedingMethod::positions_vector_avx2}};

// Each of these rates must also be in method_rates, whose old_loop timings print_large() reads;
// otherwise its row is skipped.
constexpr std::int32_t large_rates[] = {1, 5, 34, 100};
// Size 1 here and rate 100 in small_rates must stay, since print_small() looks up "small/1x100%".
constexpr std::int32_t small_sizes[] = {1, 2, 10, 100, 1000};
constexpr std::int32_t small_rates[] = {1, 3, 5, 10, 34, 100};
constexpr std::int32_t method_rates[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 34, 51, 100};

// Each benchmark is repeated and its fastest repetition kept.
constexpr int repetitions = 5;

// Gaps are left out at rates whose mutation law does not draw them; a combination left out here
// prints as "-" in the table.
bool runs(const Method& method, std::int32_t percent) {
  return method_available(method.method) &&
         (method.method != BreedingMethod::gaps || MutationLaw::for_percent(percent).draws_gaps());
}

// Registers three families whose names are the link to the report: the print functions find a
// timing by rebuilding its name, so a name must be changed in both places.
void register_benchmarks() {
  using benchmark::RegisterBenchmark;
  for (const std::int32_t percent : large_rates) {
    const std::string rate = rate_name(percent);
    fastest_of(repetitions, RegisterBenchmark(("large/" + rate + "/kernel").c_str(), generation,
                                              make_new_generation, percent, bench_offspring))
        ->Unit(benchmark::kMillisecond);
  }
  // Five sizes by six rates give 30 pairs, each timed through both loops. No unit is set, so these
  // report the library's default nanoseconds, which print_small() prints unconverted.
  for (const std::int32_t count : small_sizes)
    for (const std::int32_t percent : small_rates) {
      const std::string name = "small/" + std::to_string(count) + "x" + rate_name(percent);
      fastest_of(repetitions, RegisterBenchmark((name + "/kernel").c_str(), generation,
                                                make_new_generation, percent, count))
          ->MinTime(0.05);
      fastest_of(repetitions, RegisterBenchmark((name + "/old_loop").c_str(), generation,
                                                baseline_make_new_generation, percent, count))
          ->MinTime(0.05);
    }
  // The old loop is timed here at the full bench_offspring size, once for both the large table and
  // the method table.
  for (const std::int32_t percent : method_rates) {
    fastest_of(repetitions,
               RegisterBenchmark(("method/old_loop/" + rate_name(percent)).c_str(), generation,
                                 baseline_make_new_generation, percent, bench_offspring))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.05);
    for (const Method& method : methods)
      if (runs(method, percent))
        fastest_of(repetitions,
                   RegisterBenchmark(
                       ("method/" + std::string(method.name) + "/" + rate_name(percent)).c_str(),
                       kernel_generation_by, percent, method.method))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.05);
  }
}

// ns per offspring of a benchmark of generations of count offspring.
double ns_per_offspring(const TimingReporter& times, const std::string& name,
                        std::int32_t count = bench_offspring) {
  // For example, 2 ms for 100,000 offspring is 2,000,000 ns / 100,000 = 20 ns each.
  return times.cpu_time(name) * 1e6 / count;  // the large ones report milliseconds
}

void print_large(const TimingReporter& times) {
  std::printf("\nmake_new_generation of %d offspring against the old loop:\n", bench_offspring);
  for (const std::int32_t percent : large_rates) {
    const std::string rate = rate_name(percent);
    if (!times.ran("large/" + rate + "/kernel") || !times.ran("method/old_loop/" + rate)) continue;
    const double kernel = ns_per_offspring(times, "large/" + rate + "/kernel");
    const double old = ns_per_offspring(times, "method/old_loop/" + rate);
    std::printf("  %3d %%: %6.1f ns per offspring against %6.1f, %5.1fx faster\n", percent, kernel,
                old, old / kernel);
  }
}

void print_small(const TimingReporter& times, Goals& goals) {
  if (!times.ran("small/1x100%/kernel")) return;
  std::printf(
      "\nSmall generations, ns per generation (the old loop's, and how many times "
      "faster):\n  offspring");
  for (const std::int32_t percent : small_rates) std::printf("  %17d %%", percent);
  std::printf("\n");
  // Starts above any realistic ratio, so the first pair replaces it; 300 ns for the old loop
  // against 100 gives 3.0, and the smallest such ratio goes into the second goal.
  double slowest = 1e30;
  std::string slowest_case;
  for (const std::int32_t count : small_sizes) {
    std::printf("  %9d", count);
    for (const std::int32_t percent : small_rates) {
      const std::string name = "small/" + std::to_string(count) + "x" + rate_name(percent);
      const double kernel = times.cpu_time(name + "/kernel");
      const double old = times.cpu_time(name + "/old_loop");
      std::printf("  %6.0f (%6.0f) %4.1fx", kernel, old, old / kernel);
      if (old / kernel < slowest) {
        slowest = old / kernel;
        slowest_case = std::to_string(count) + " offspring at " + std::to_string(percent) + " %";
      }
    }
    std::printf("\n");
  }
  std::printf("\n");
  goals.at_least("a generation of 1 offspring at 100 %, times faster than the old loop",
                 times.cpu_time("small/1x100%/old_loop") / times.cpu_time("small/1x100%/kernel"),
                 1.2, "%.2fx");
  goals.at_least(
      "every small generation, times faster than the old loop (slowest: " + slowest_case + ")",
      slowest, 1.0, "%.2fx");
}

void print_methods(const TimingReporter& times, Goals& goals) {
  std::printf("\nEach way of breeding alone, ns per offspring in generations of %d:\n",
              bench_offspring);
  std::printf("   rate  old_loop    gaps  vector  vector_avx2   fastest       chosen\n");
  // Keeps the smallest speed-up over the rates; it stays at 1e30 when the vector method ran at
  // none of them, and then no goal is recorded below.
  double vector_against_old = 1e30;
  for (const std::int32_t percent : method_rates) {
    const std::string old_loop = "method/old_loop/" + rate_name(percent);
    const std::string vector = "method/vector/" + rate_name(percent);
    if (!times.ran(old_loop)) continue;
    std::printf("  %3d %%  %8.1f", percent, ns_per_offspring(times, old_loop));
    // Stays null when no method has a timing in this row, which then prints "-" as its fastest.
    const Method* fastest = nullptr;
    double fastest_ns = 1e30;
    for (const Method& method : methods) {
      const std::string name = "method/" + std::string(method.name) + "/" + rate_name(percent);
      if (!times.ran(name)) {
        std::printf("  %6s", "-");
        continue;
      }
      const double ns = ns_per_offspring(times, name);
      std::printf(method.method == BreedingMethod::positions_vector_avx2 ? "  %11.1f" : "  %6.1f",
                  ns);
      if (ns < fastest_ns) fastest_ns = ns, fastest = &method;
    }
    // The division rounds down, as in the old loop's test of 1 chance in n: 5 gives 20, 34 gives
    // 2, and both 51 and 100 give 1. The choice may differ from the fastest measured.
    const BreedingMethod chosen = fastest_method(100 / percent);
    const auto is_chosen = [chosen](const Method& m) { return m.method == chosen; };
    std::printf("   %-12s  %s\n", fastest != nullptr ? fastest->name : "-",
                std::find_if(std::begin(methods), std::end(methods), is_chosen)->name);
    if (times.ran(vector))
      vector_against_old = std::min(
          vector_against_old, ns_per_offspring(times, old_loop) / ns_per_offspring(times, vector));
  }
  std::printf("\n");
  if (vector_against_old < 1e30)
    goals.at_least("the vector kernel compiled for the baseline, times faster than the old loop",
                   vector_against_old, 2.0, "%.2fx");
}

}  // namespace

// Registration must come before the run and the printing after it, since the tables read what the
// reporter collected. print_small() and print_methods() add the goals behind the exit status;
// print_large() just informs.
int main(int argc, char* argv[]) {
  register_benchmarks();
  initialize_interleaved(argc, argv);
  TimingReporter times;
  benchmark::RunSpecifiedBenchmarks(&times);
  Goals goals;
  print_large(times);
  print_small(times, goals);
  print_methods(times, goals);
  return goals.exit_status();
}
