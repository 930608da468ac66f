#include "evolution/mutation_law.h"

#include <cassert>

#include "evolution/breeding_state.h"

namespace {

// Drawing gaps costs about one draw per mutation, drawing all positions the
// same at every rate; gaps are the faster from 5 % down. The choice between
// them depends on the divisor alone, and the vector variants take the same
// draws as the portable one, so a seed gives the same offspring on every
// processor.
BreedingMethod fastest_method(std::int32_t divisor) {
  if (divisor >= 20) return BreedingMethod::gaps;
  for (const BreedingMethod method :
       {BreedingMethod::positions_avx2, BreedingMethod::positions_sse2})
    if (MutationLaw::available(method)) return method;
  return BreedingMethod::positions_plain;
}

}  // namespace

MutationLaw::MutationLaw(std::int32_t divisor) : MutationLaw(divisor, fastest_method(divisor)) {}

MutationLaw::MutationLaw(std::int32_t divisor, BreedingMethod method)
    : divisor_(divisor), method_(method) {
  assert(divisor >= 1 && divisor <= 100);
  assert(available(method));
  // At 40 digits the thresholds of divisor 2 reach 0 and stop falling.
  assert(method != BreedingMethod::gaps || divisor >= 3);
  if (method == BreedingMethod::gaps) build_gap_table();
}

bool MutationLaw::available(BreedingMethod method) {
  switch (method) {
    case BreedingMethod::gaps:
    case BreedingMethod::positions_plain:
      return true;
    case BreedingMethod::positions_sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case BreedingMethod::positions_avx2: {
      static const bool has_avx2 = avx2_available();
      return has_avx2;
    }
  }
  return false;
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
