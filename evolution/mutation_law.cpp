/*
 * Builds the tables from which draw_mutation reads a gap, for divisors of 3 and more. The
 * thresholds must be complete before the buckets, which count them.
 */
#include "evolution/mutation_law.h"

#include <cassert>

MutationLaw::MutationLaw(std::int32_t divisor)
    : divisor_(divisor),
      position_range_(27u * static_cast<std::uint32_t>(divisor)),
      position_reject_below_(65536u % position_range_) {
  assert(divisor >= 1 && divisor <= 100);
  if (draws_gaps()) build_gap_table();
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
    // With divisor 3 the first threshold, 2/3 of the range, falls in bucket 2730: the buckets
    // above it hold 0, bucket 2730 holds 0 plus search_bucket, and bucket 2729 holds 1.
    const bool inside = above < gap_steps && thresholds_[above + 1] >= bottom;
    buckets_[b] = static_cast<std::uint8_t>(above | (inside ? search_bucket : 0));
  }
}
