#include "evolution/mutation_law.h"

#include <cassert>

namespace {

// From this divisor on (7 % and less) drawing gaps is the faster method;
// below it too many positions mutate for it to pay.
constexpr std::int32_t first_gap_divisor = 14;

BreedingMethod fastest_method(std::int32_t divisor) {
  if (divisor >= first_gap_divisor) return BreedingMethod::gaps;
  return MutationLaw::simd_available() ? BreedingMethod::positions_simd
                                       : BreedingMethod::positions_plain;
}

}  // namespace

MutationLaw::MutationLaw(std::int32_t divisor) : MutationLaw(divisor, fastest_method(divisor)) {}

MutationLaw::MutationLaw(std::int32_t divisor, BreedingMethod method)
    : divisor_(divisor), method_(method) {
  assert(divisor >= 1 && divisor <= 100);
  assert(method != BreedingMethod::positions_simd || simd_available());
  // At 40 digits the thresholds of divisor 2 reach 0 and stop falling.
  assert(method != BreedingMethod::gaps || divisor >= 3);
  if (method == BreedingMethod::gaps) build_gap_table();
}

bool MutationLaw::simd_available() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

void MutationLaw::build_gap_table() {
  for (int g = 1; g <= gap_steps; ++g)
    thresholds_[g] = PowerDigits(static_cast<std::uint32_t>(divisor_), g).next_digits(gap_digits)
                     << (64 - gap_digits);
  thresholds_[gap_steps + 1] = 0;
  for (int g = 1; g <= gap_steps; ++g) assert(thresholds_[g] > thresholds_[g + 1]);
  // Lower buckets lie below more thresholds: count them from the top down.
  constexpr std::uint64_t bucket_size = std::uint64_t{1} << 52u;
  int above = 0;
  for (std::uint64_t b = buckets_.size(); b-- > 0;) {
    const std::uint64_t bottom = b * bucket_size, top = bottom + (bucket_size - 1);
    while (above < gap_steps && thresholds_[above + 1] > top) ++above;
    const bool inside = above < gap_steps && thresholds_[above + 1] >= bottom;
    buckets_[b] = static_cast<std::uint8_t>(above | (inside ? search_bucket : 0));
  }
}
