#pragma once

// The breeding loop of the engine before the breeding kernel, with the
// generator it drew from, kept as the baseline the kernel is measured
// against: one mutation test and, where it succeeds, one symbol draw per
// position.

#include <bit>
#include <cstdint>

#include "evolution/evolution.h"

namespace baseline_detail {
inline std::uint64_t state = 0x853c49e6748fea9bull;

// A 32-bit permuted congruential generator.
inline std::uint32_t next_bits() {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  return std::rotr(xorshifted, static_cast<int>(old >> 59u));
}
}  // namespace baseline_detail

inline std::int32_t baseline_random(std::int32_t n) {
  const auto bound = static_cast<std::uint32_t>(n);
  std::uint64_t product = std::uint64_t{baseline_detail::next_bits()} * bound;
  if (static_cast<std::uint32_t>(product) < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (static_cast<std::uint32_t>(product) < threshold)
      product = std::uint64_t{baseline_detail::next_bits()} * bound;
  }
  return static_cast<std::int32_t>(product >> 32u);
}

inline char16_t baseline_random_character() {
  return alphabet[baseline_random(27)];
}

inline bool baseline_has_mutation() {
  return baseline_random(100 / run_state.mutation_percent) == 0;
}

[[gnu::noinline]] inline Phrase baseline_make_new_generation(std::int32_t count,
                                                             const Phrase& parent,
                                                             std::int32_t& child) {
  Phrase chosen = parent;
  int best = 0;
  main_view().clear_offspring_log();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (run_state.stop_requested) break;
    Phrase offspring = parent;
    for (char16_t& symbol : offspring) {
      if (baseline_has_mutation()) symbol = baseline_random_character();
    }
    const int fitness = get_fitness_value(offspring);
    add_offspring(i, offspring, fitness);
    if (fitness > best) {
      child = i;
      chosen = offspring;
      best = fitness;
    }
  }
  return chosen;
}
