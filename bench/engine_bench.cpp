// Breeding speed: one generation of 100,000 offspring at 5 % mutations.

#include <benchmark/benchmark.h>

#include "bench/null_main_view.h"
#include "evolution/evolution.h"

namespace {

void make_new_generation_at_5_percent(benchmark::State& state) {
  NullMainView view;
  install_main_view(&view);
  run_state = RunState{};
  run_state.mutation_percent = 5;
  seed_random(1);
  const auto offspring = static_cast<std::int32_t>(state.range(0));
  const Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  for (auto _ : state) {
    std::int32_t child = 0;
    benchmark::DoNotOptimize(make_new_generation(offspring, parent, child));
  }
  state.counters["offspring/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * offspring, benchmark::Counter::kIsRate);
  install_main_view(nullptr);
}
BENCHMARK(make_new_generation_at_5_percent)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
