// Drawing every position at once with SSE2, the vector unit every x86-64
// processor has: 28 positions in four registers of eight 16-bit lanes, with
// no branch per position. It takes exactly the draws of the portable version.

#include "evolution/breeding.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "evolution/position_draws.h"

namespace {

// Four of the generator's lanes.
struct LaneSet {
  __m128i s0, s1, s2, s3;
};

template <int k>
__m128i rotate_left(__m128i x) {
  return _mm_or_si128(_mm_slli_epi32(x, k), _mm_srli_epi32(x, 32 - k));
}

// One step of four lanes, as next_lanes does it.
__m128i step(LaneSet& l) {
  const __m128i result = _mm_add_epi32(rotate_left<7>(_mm_add_epi32(l.s0, l.s3)), l.s0);
  const __m128i t = _mm_slli_epi32(l.s1, 9);
  l.s2 = _mm_xor_si128(l.s2, l.s0);
  l.s3 = _mm_xor_si128(l.s3, l.s1);
  l.s1 = _mm_xor_si128(l.s1, l.s2);
  l.s0 = _mm_xor_si128(l.s0, l.s3);
  l.s2 = _mm_xor_si128(l.s2, t);
  l.s3 = rotate_left<11>(l.s3);
  return result;
}

__m128i load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
void store(void* p, __m128i x) {
  _mm_storeu_si128(static_cast<__m128i*>(p), x);
}

}  // namespace

void breed_by_positions_sse2(BreedingState& state, const MutationLaw& law, Generator& generator,
                             OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  const std::uint32_t range = law.position_range();
  const std::uint32_t reject_below = law.position_reject_below();
  const __m128i zero = _mm_setzero_si128();
  const __m128i range_v = _mm_set1_epi16(static_cast<short>(range));
  const __m128i symbols_v = _mm_set1_epi16(27);
  const auto rb = static_cast<short>(reject_below);
  // The spare lanes 28 to 31 are never rejected.
  const __m128i reject_v[4] = {_mm_set1_epi16(rb), _mm_set1_epi16(rb), _mm_set1_epi16(rb),
                               _mm_set_epi16(0, 0, 0, 0, rb, rb, rb, rb)};
  const ParentLanes parent = parent_lanes(state.parent);
  __m128i target_v[4], parent_matches_v[4];
  for (int b = 0; b < 4; ++b) {
    target_v[b] = load(&parent.target[8 * b]);
    parent_matches_v[b] = load(&parent.matches[8 * b]);
  }

  // -1 in every lane that matches the target: a value of 27 or more leaves
  // the parent's symbol, and never equals a target number.
  const auto match_lanes = [&](__m128i value, int b) {
    const __m128i mutated = _mm_cmplt_epi16(value, symbols_v);
    return _mm_or_si128(_mm_cmpeq_epi16(value, target_v[b]),
                        _mm_andnot_si128(mutated, parent_matches_v[b]));
  };

  LaneState& saved = generator.lanes();
  LaneSet low{load(saved.s0), load(saved.s1), load(saved.s2), load(saved.s3)};
  LaneSet high{load(saved.s0 + 4), load(saved.s1 + 4), load(saved.s2 + 4), load(saved.s3 + 4)};

  // Each block of eight positions is finished before the next is drawn, so
  // that the two sets of lanes fit in registers beside it.
  LaneSet* const sets[4] = {&low, &high, &low, &high};
  const __m128i ones = _mm_set1_epi16(1);
  std::int64_t number = state.next;
  for (; number <= end; ++number) {
    alignas(16) DrawLanes values;
    __m128i matches = zero;  // -1 per match, in each of eight lanes
    std::uint32_t accepted_lanes = 0;
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      const __m128i draws = step(*sets[b]);
      const __m128i value = _mm_mulhi_epu16(draws, range_v);
      const __m128i product_low = _mm_mullo_epi16(draws, range_v);
      const __m128i accepted = _mm_cmpeq_epi16(_mm_subs_epu16(reject_v[b], product_low), zero);
      accepted_lanes |=
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(accepted, accepted)) & 0xFF)
          << (8 * b);
      store(&values[8 * b], value);
      matches = _mm_add_epi16(matches, match_lanes(value, b));
    }
    if (accepted_lanes != 0xFFFFFFFF) [[unlikely]] {
      redraw_rejected(values, ~accepted_lanes, range, generator.words());
      matches = zero;
      for (int b = 0; b < 4; ++b)
        matches = _mm_add_epi16(matches, match_lanes(load(&values[8 * b]), b));
    }
    const __m128i pairs = _mm_madd_epi16(matches, ones);  // -1 per match, in four lanes
    const __m128i halves = _mm_add_epi32(pairs, _mm_srli_si128(pairs, 8));
    const int fitness = -_mm_cvtsi128_si32(_mm_add_epi32(halves, _mm_srli_si128(halves, 4)));
    const bool listed = number <= listed_through;
    if (fitness <= state.best && !listed) continue;

    const Phrase offspring = spell_offspring(values, state.parent);
    if (!state.take(number, fitness, offspring, listed, sink)) {
      ++number;
      break;
    }
  }
  state.next = number;
  store(saved.s0, low.s0);
  store(saved.s1, low.s1);
  store(saved.s2, low.s2);
  store(saved.s3, low.s3);
  store(saved.s0 + 4, high.s0);
  store(saved.s1 + 4, high.s1);
  store(saved.s2 + 4, high.s2);
  store(saved.s3 + 4, high.s3);
}

#else

#include <cassert>

void breed_by_positions_sse2(BreedingState&, const MutationLaw&, Generator&, OffspringSink*,
                             std::int64_t, std::int64_t) {
  assert(false && "no SSE2 on this processor");
}

#endif
