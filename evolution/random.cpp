/*
 * Reseeds the process-wide generator from a base, the clock's or a fixed one, together with a
 * counter that tells reseeds from the same base apart.
 */
#include "evolution/random.h"

#include <chrono>
#include <optional>

namespace {
std::uint64_t reseed_count = 0;
std::optional<std::uint64_t> fixed_reseed;
}  // namespace

void Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto base = fixed_reseed ? *fixed_reseed : static_cast<std::uint64_t>(now);
  process_generator().reseed(base, ++reseed_count);
}

void use_fixed_reseed(std::uint64_t seed) {
  fixed_reseed = seed;
  // Counting from the start again lets the same seed repeat the same series of reseeds.
  reseed_count = 0;
}

void use_clock_reseed() {
  fixed_reseed.reset();
}

void seed_random(std::uint64_t seed) {
  process_generator().reseed(seed);
}
