#pragma once

// A random generator with state of its own, one per run of an experiment:
// a 32-bit permuted congruential generator whose increment selects one of
// 2^63 streams, with an exactly uniform bounded draw.

#include <bit>
#include <cassert>
#include <cstdint>

class RunGenerator {
 public:
  RunGenerator(std::uint64_t seed, std::uint64_t stream) : increment_((stream << 1u) | 1u) {
    next_bits();
    state_ += seed;
    next_bits();
  }

  std::uint32_t next_bits() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    return std::rotr(xorshifted, static_cast<int>(old >> 59u));
  }

  // Returns r with 0 <= r < n, every value with the same probability; n >= 1.
  std::uint32_t below(std::uint32_t n) {
    assert(n >= 1);
    std::uint64_t product = std::uint64_t{next_bits()} * n;
    if (static_cast<std::uint32_t>(product) < n) {
      const std::uint32_t threshold = (0u - n) % n;
      while (static_cast<std::uint32_t>(product) < threshold)
        product = std::uint64_t{next_bits()} * n;
    }
    return static_cast<std::uint32_t>(product >> 32u);
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};
