#pragma once

// A random generator owned by its user: seedable, cheap to copy and to draw
// from, with one independent stream for every (seed, stream) pair. It holds
// two independent parts: a 64-bit xoshiro256++ for single draws, and eight
// 32-bit xoshiro128++ lanes that advance together, so that a vector unit can
// draw 16 or 32 bytes at once. Breeding takes its per-position draws from the lanes
// and everything else from the 64-bit part.

#include <bit>
#include <cassert>
#include <cstdint>

// Eight lanes in two sets of four, one array per state word, so that each
// set loads as one 128-bit vector and both sets as one 256-bit vector.
struct alignas(32) LaneState {
  std::uint32_t s0[8] = {};
  std::uint32_t s1[8] = {};
  std::uint32_t s2[8] = {};
  std::uint32_t s3[8] = {};
};

// Advances every lane by one step; out[k] is lane k's output.
inline void next_lanes(LaneState& lanes, std::uint32_t out[8]) {
  for (int k = 0; k < 8; ++k) {
    const std::uint32_t s0 = lanes.s0[k], s1 = lanes.s1[k];
    std::uint32_t s2 = lanes.s2[k], s3 = lanes.s3[k];
    out[k] = std::rotl(s0 + s3, 7) + s0;
    const std::uint32_t t = s1 << 9u;
    s2 ^= s0;
    s3 ^= s1;
    lanes.s1[k] = s1 ^ s2;
    lanes.s0[k] = s0 ^ s3;
    lanes.s2[k] = s2 ^ t;
    lanes.s3[k] = std::rotl(s3, 11);
  }
}

// The 64-bit part: xoshiro256++, a small value that a hot loop can copy into
// registers and hand back when done.
class WordGenerator {
 public:
  // 64 uniform random bits.
  std::uint64_t next() {
    const std::uint64_t result = std::rotl(s_[0] + s_[3], 23) + s_[0];
    const std::uint64_t t = s_[1] << 17u;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }

  // Returns r with 0 <= r < n, every value with the same probability; n >= 1.
  std::uint32_t below(std::uint32_t n) {
    assert(n >= 1);
    // Multiply-and-shift maps 32 random bits onto 0..n-1; the rare low
    // products below 2^32 mod n are drawn again, which removes the bias.
    std::uint64_t product = (next() >> 32u) * n;
    if (static_cast<std::uint32_t>(product) < n) {
      const std::uint32_t threshold = (0u - n) % n;
      while (static_cast<std::uint32_t>(product) < threshold) product = (next() >> 32u) * n;
    }
    return static_cast<std::uint32_t>(product >> 32u);
  }

  void set_state(const std::uint64_t (&state)[4]) {
    for (int k = 0; k < 4; ++k) s_[k] = state[k];
  }

 private:
  std::uint64_t s_[4] = {0, 0, 0, 1};
};

class Generator {
 public:
  // Distinct (seed, stream) pairs give distinct starting states.
  explicit Generator(std::uint64_t seed = 0, std::uint64_t stream = 0) { reseed(seed, stream); }

  void reseed(std::uint64_t seed, std::uint64_t stream = 0);

  // 64 uniform random bits.
  std::uint64_t next() { return words_.next(); }

  // Returns r with 0 <= r < n, every value with the same probability; n >= 1.
  std::uint32_t below(std::uint32_t n) { return words_.below(n); }

  WordGenerator& words() { return words_; }
  LaneState& lanes() { return lanes_; }

 private:
  WordGenerator words_;
  LaneState lanes_;
};
