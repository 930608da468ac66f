#pragma once

// Generations of 100,000 offspring from a parent that matches the target at
// 23 positions, timed in nanoseconds per offspring; and the breeding kernel
// alone breeding them, on a generator of its own as the experiments use it.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "evolution/breeding.h"

inline constexpr std::int32_t bench_offspring = 100000;
inline constexpr Phrase bench_parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");

// The counter of a benchmark that breeds a generation per iteration.
inline benchmark::Counter nanoseconds_per_offspring(const benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * bench_offspring,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline void kernel_generation(benchmark::State& state, std::int32_t percent) {
  const MutationLaw law = MutationLaw::for_percent(percent);
  Generator generator(1);
  for (auto _ : state) {
    std::int32_t child = 0;
    benchmark::DoNotOptimize(
        breed_generation(bench_parent, bench_offspring, law, generator, child));
  }
  state.counters["ns/offspring"] = nanoseconds_per_offspring(state);
}
