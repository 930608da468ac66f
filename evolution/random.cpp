#include "evolution/random.h"

#include <chrono>
#include <optional>

namespace {
// Spreads the bits of a seed so that close seeds give unrelated states.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31u);
}

std::uint64_t reseed_count = 0;
std::optional<std::uint64_t> fixed_reseed;
}  // namespace

void Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto base = fixed_reseed ? *fixed_reseed : static_cast<std::uint64_t>(now);
  seed_random(base ^ mix(++reseed_count));
}

void use_fixed_reseed(std::uint64_t seed) {
  fixed_reseed = seed;
  reseed_count = 0;
}

void use_clock_reseed() {
  fixed_reseed.reset();
}

void seed_random(std::uint64_t seed) {
  random_detail::state = mix(seed);
  random_detail::next_bits();
}
