#pragma once

// The one process-wide random generator, used by the simulation on the
// user-interface thread.

#include <cassert>
#include <cstdint>

#include "evolution/generator.h"

namespace random_detail {
inline Generator generator;
}

// The process-wide generator itself, for the breeding kernel.
inline Generator& process_generator() {
  return random_detail::generator;
}

// Returns r with 0 <= r < n, every value with the same probability; n >= 1.
inline std::int32_t Random(std::int32_t n) {
  assert(n >= 1);
  return static_cast<std::int32_t>(process_generator().below(static_cast<std::uint32_t>(n)));
}

// Reseeds the generator from the high-resolution clock. Two reseeds within the
// same clock tick still give different streams.
void Randomize();

// Seeds the generator with a fixed value, for reproducible tests and benchmarks.
void seed_random(std::uint64_t seed);

// Makes every later Randomize reseed from seed in place of the clock, so that
// a test or benchmark can repeat a run exactly; the program never calls it.
void use_fixed_reseed(std::uint64_t seed);

// Makes every later Randomize reseed from the clock again.
void use_clock_reseed();
