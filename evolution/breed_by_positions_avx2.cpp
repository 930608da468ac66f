// Drawing every position at once with AVX2, where the processor has it:
// 28 positions in two registers of sixteen 16-bit lanes, and both sets of
// the generator's lanes stepped in one register. Every function here is
// compiled for AVX2 by its own attribute, so nothing else in the program
// uses those instructions; the kernel calls it only after asking the
// processor. It takes exactly the draws of the portable version.

#include "evolution/breeding.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "evolution/position_draws.h"

#define AVX2_FUNCTION [[gnu::target("avx2")]]

namespace {

// All eight of the generator's lanes.
struct Lanes {
  __m256i s0, s1, s2, s3;
};

template <int k>
AVX2_FUNCTION inline __m256i rotate_left(__m256i x) {
  return _mm256_or_si256(_mm256_slli_epi32(x, k), _mm256_srli_epi32(x, 32 - k));
}

// One step of eight lanes, as next_lanes does it.
AVX2_FUNCTION inline __m256i step(Lanes& l) {
  const __m256i result = _mm256_add_epi32(rotate_left<7>(_mm256_add_epi32(l.s0, l.s3)), l.s0);
  const __m256i t = _mm256_slli_epi32(l.s1, 9);
  l.s2 = _mm256_xor_si256(l.s2, l.s0);
  l.s3 = _mm256_xor_si256(l.s3, l.s1);
  l.s1 = _mm256_xor_si256(l.s1, l.s2);
  l.s0 = _mm256_xor_si256(l.s0, l.s3);
  l.s2 = _mm256_xor_si256(l.s2, t);
  l.s3 = rotate_left<11>(l.s3);
  return result;
}

AVX2_FUNCTION inline __m256i load(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
AVX2_FUNCTION inline void store(void* p, __m256i x) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), x);
}

}  // namespace

AVX2_FUNCTION void breed_by_positions_avx2(BreedingState& state, const MutationLaw& law,
                                           Generator& generator, OffspringSink* sink,
                                           std::int64_t listed_through, std::int64_t end) {
  const std::uint32_t range = law.position_range();
  const std::uint32_t reject_below = law.position_reject_below();
  const __m256i zero = _mm256_setzero_si256();
  const __m256i range_v = _mm256_set1_epi16(static_cast<short>(range));
  const __m256i symbols_v = _mm256_set1_epi16(27);
  const auto rb = static_cast<short>(reject_below);
  // The spare lanes 28 to 31 are never rejected.
  const __m256i reject_v[2] = {
      _mm256_set1_epi16(rb),
      _mm256_set_epi16(0, 0, 0, 0, rb, rb, rb, rb, rb, rb, rb, rb, rb, rb, rb, rb)};
  const ParentLanes parent = parent_lanes(state.parent);
  const __m256i target_v[2] = {load(&parent.target[0]), load(&parent.target[16])};
  const __m256i parent_matches_v[2] = {load(&parent.matches[0]), load(&parent.matches[16])};

  LaneState& saved = generator.lanes();
  Lanes lanes{load(saved.s0), load(saved.s1), load(saved.s2), load(saved.s3)};

  std::int64_t number = state.next;
  for (; number <= end; ++number) {
    const __m256i draws[2] = {step(lanes), step(lanes)};
    __m256i values[2], accepted[2];
    for (int b = 0; b < 2; ++b) {
      values[b] = _mm256_mulhi_epu16(draws[b], range_v);
      const __m256i product_low = _mm256_mullo_epi16(draws[b], range_v);
      accepted[b] = _mm256_cmpeq_epi16(_mm256_subs_epu16(reject_v[b], product_low), zero);
    }
    // Packing works within each 128-bit half; the permutation restores lane order.
    const auto rejected = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_permute4x64_epi64(_mm256_packs_epi16(accepted[0], accepted[1]), 0xD8)));
    if (rejected != 0) [[unlikely]] {
      DrawLanes redrawn;
      for (int b = 0; b < 2; ++b) store(&redrawn[16 * b], values[b]);
      redraw_rejected(redrawn, rejected, range, generator.words());
      for (int b = 0; b < 2; ++b) values[b] = load(&redrawn[16 * b]);
    }
    // A value of 27 or more leaves the parent's symbol, and never equals a
    // target number.
    __m256i matches[2];
    for (int b = 0; b < 2; ++b) {
      const __m256i mutated = _mm256_cmpgt_epi16(symbols_v, values[b]);
      matches[b] = _mm256_or_si256(_mm256_cmpeq_epi16(values[b], target_v[b]),
                                   _mm256_andnot_si256(mutated, parent_matches_v[b]));
    }
    // Each match lane is -1: pack to bytes, negate and add up.
    const __m256i ones = _mm256_sub_epi8(zero, _mm256_packs_epi16(matches[0], matches[1]));
    const __m256i sums = _mm256_sad_epu8(ones, zero);
    const __m128i sum =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    const int fitness = _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
    const bool listed = number <= listed_through;
    if (fitness <= state.best && !listed) continue;

    DrawLanes drawn;
    for (int b = 0; b < 2; ++b) store(&drawn[16 * b], values[b]);
    const Phrase offspring = spell_offspring(drawn, state.parent);
    if (!state.take(number, fitness, offspring, listed, sink)) {
      ++number;
      break;
    }
  }
  state.next = number;
  store(saved.s0, lanes.s0);
  store(saved.s1, lanes.s1);
  store(saved.s2, lanes.s2);
  store(saved.s3, lanes.s3);
}

bool avx2_available() {
  __builtin_cpu_init();  // in case this runs before the run-time library's own start-up
  return __builtin_cpu_supports("avx2");
}

#else

#include <cassert>

void breed_by_positions_avx2(BreedingState&, const MutationLaw&, Generator&, OffspringSink*,
                             std::int64_t, std::int64_t) {
  assert(false && "no AVX2 on this processor");
}

bool avx2_available() {
  return false;
}

#endif
