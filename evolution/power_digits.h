#pragma once

// Exact binary digits of ((d - 1) / d)^n, the chance that n positions in a
// row stay unmutated when each is mutated with chance 1 / d.

#include <cstdint>
#include <vector>

class PowerDigits {
 public:
  // divisor >= 1, exponent >= 1.
  PowerDigits(std::uint32_t divisor, int exponent);

  // The next count (1 to 64) binary digits after those given so far, as a
  // number: the first call with 64 gives floor(2^64 x).
  std::uint64_t next_digits(int count);

  // True when every digit after those given so far is 0.
  bool exhausted() const;

 private:
  // Little-endian 32-bit limbs; remainder_ < denominator_ always.
  std::vector<std::uint32_t> remainder_;
  std::vector<std::uint32_t> denominator_;
};
