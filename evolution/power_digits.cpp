/*
 * Produces the exact binary digits of ((divisor - 1) / divisor)^exponent by long division on whole
 * numbers kept as 32-bit limbs, lowest first. The constructor computes both powers; each
 * next_digits call goes on from the remainder the last one left, and exhausted tells when only
 * zeros can follow.
 */
#include "evolution/power_digits.h"

#include <algorithm>
#include <cassert>

namespace {

using Limbs = std::vector<std::uint32_t>;

void multiply(Limbs& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    carry += std::uint64_t{limb} * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32u;
  }
  if (carry != 0) number.push_back(static_cast<std::uint32_t>(carry));
}

Limbs power(std::uint32_t base, int exponent) {
  Limbs number{1};
  for (int i = 0; i < exponent; ++i) multiply(number, base);
  return number;
}

void double_in_place(Limbs& number) {
  std::uint32_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint32_t next_carry = limb >> 31u;
    limb = (limb << 1u) | carry;
    carry = next_carry;
  }
  assert(carry == 0);
}

bool at_least(const Limbs& a, const Limbs& b) {
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] > b[i];
  return true;
}

void subtract(Limbs& a, const Limbs& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::int64_t difference = std::int64_t{a[i]} - b[i] - borrow;
    borrow = difference < 0;
    a[i] = static_cast<std::uint32_t>(difference);
  }
  assert(borrow == 0);
}

}  // namespace

PowerDigits::PowerDigits(std::uint32_t divisor, int exponent)
    : remainder_(power(divisor - 1, exponent)), denominator_(power(divisor, exponent)) {
  assert(divisor >= 1 && exponent >= 1);
  // One spare limb, so that twice the remainder always fits.
  denominator_.push_back(0);
  // at_least and subtract walk both numbers by the length of the first, so the two must have
  // equally many limbs.
  remainder_.resize(denominator_.size(), 0);
}

std::uint64_t PowerDigits::next_digits(int count) {
  assert(count >= 1 && count <= 64);
  std::uint64_t word = 0;
  for (int bit = 0; bit < count; ++bit) {
    // The remainder is below the denominator before each step, so its double needs at most one
    // subtraction. For 2/3: 4 gives digit 1 and leaves 1, then 2 gives digit 0 and leaves 2.
    double_in_place(remainder_);
    const bool one = at_least(remainder_, denominator_);
    if (one) subtract(remainder_, denominator_);
    word = (word << 1u) | std::uint64_t{one};
  }
  return word;
}

bool PowerDigits::exhausted() const {
  return std::all_of(remainder_.begin(), remainder_.end(), [](std::uint32_t l) { return l == 0; });
}
