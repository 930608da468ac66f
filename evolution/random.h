#pragma once

// The one process-wide random generator: a 32-bit permuted congruential
// generator with an exactly uniform bounded draw.

#include <bit>
#include <cassert>
#include <cstdint>

namespace random_detail {
inline std::uint64_t state = 0x853c49e6748fea9bull;

inline std::uint32_t next_bits() {
  const std::uint64_t old = state;
  state = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  return std::rotr(xorshifted, static_cast<int>(old >> 59u));
}
}  // namespace random_detail

// Returns r with 0 <= r < n, every value with the same probability; n >= 1.
inline std::int32_t Random(std::int32_t n) {
  assert(n >= 1);
  const auto bound = static_cast<std::uint32_t>(n);
  // Multiply-and-shift maps 32 random bits onto 0..n-1; the rare low products
  // below 2^32 mod n are drawn again, which removes the bias of a plain modulo.
  std::uint64_t product = std::uint64_t{random_detail::next_bits()} * bound;
  if (static_cast<std::uint32_t>(product) < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (static_cast<std::uint32_t>(product) < threshold)
      product = std::uint64_t{random_detail::next_bits()} * bound;
  }
  return static_cast<std::int32_t>(product >> 32u);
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
