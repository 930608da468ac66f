#pragma once

// Generations from a parent that matches the target at 23 positions, timed
// in nanoseconds per offspring; and the breeding kernel alone breeding them,
// on a generator of its own as the experiments use it.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "evolution/breeding.h"

inline constexpr std::int32_t bench_offspring = 100000;
inline constexpr Phrase bench_parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");

// The counter of a benchmark that breeds count offspring per iteration.
inline benchmark::Counter nanoseconds_per_offspring(const benchmark::State& state,
                                                    std::int32_t count = bench_offspring) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * count,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Generations of bench_offspring by method, each from bench_parent.
inline void kernel_generation_by(benchmark::State& state, std::int32_t percent,
                                 BreedingMethod method) {
  const MutationLaw law = MutationLaw::for_percent(percent);
  Generator generator(1);
  for (auto _ : state) {
    Generation generation(bench_parent, 1, bench_offspring, law, method);
    generation.breed(generator);
    benchmark::DoNotOptimize(generation.chosen());
  }
  state.counters["ns/offspring"] = nanoseconds_per_offspring(state);
}

// The same by the method the kernel chooses for the rate.
inline void kernel_generation(benchmark::State& state, std::int32_t percent) {
  kernel_generation_by(state, percent, fastest_method(100 / percent));
}
