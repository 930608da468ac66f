// Drawing every position at once with SSE2, the vector unit every x86-64
// processor has: 28 positions in four registers of eight 16-bit lanes, with
// no branch per position. It takes exactly the draws of the portable version.

#include "evolution/breeding.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "evolution/position_draws.h"

namespace {

// Scores each offspring in vector registers and spells its text only if it is listed or beats the
// best so far. Draws are scaled to values, rejected ones are drawn again, and values below 27
// replace the parent's symbols before the comparison with the target. The lane state and the
// offspring number live in locals during the loop, so both must be written back on the way out.
struct Lanes {
  __m128i s0, s1, s2, s3;
};

template <int k>
__m128i rotate_left(__m128i x) {
  return _mm_or_si128(_mm_slli_epi32(x, k), _mm_srli_epi32(x, 32 - k));
}

// One step of the four lanes, as next_lanes does it.
__m128i step(Lanes& l) {
  const __m128i result = _mm_add_epi32(rotate_left<7>(_mm_add_epi32(l.s0, l.s3)), l.s0);
  // Taken before s1 changes below; the xors build on one another, so their order matters.
  const __m128i t = _mm_slli_epi32(l.s1, 9);
  l.s2 = _mm_xor_si128(l.s2, l.s0);
  l.s3 = _mm_xor_si128(l.s3, l.s1);
  l.s1 = _mm_xor_si128(l.s1, l.s2);
  l.s0 = _mm_xor_si128(l.s0, l.s3);
  l.s2 = _mm_xor_si128(l.s2, t);
  l.s3 = rotate_left<11>(l.s3);
  return result;
}

// The aligned load faults unless words lies on a 16-byte boundary; store needs the same.
__m128i load(const std::uint32_t* words) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(words));
}
void store(std::uint32_t* words, __m128i x) {
  _mm_store_si128(reinterpret_cast<__m128i*>(words), x);
}

__m128i lane_block(const std::array<std::uint16_t, draws_per_offspring>& lanes, int block) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.data() + 8 * block));
}

// Draws again, in position order, the positions whose draw was rejected.
[[gnu::noinline]] void redraw_rejected(const __m128i draws[4], __m128i values[4],
                                       std::uint32_t range, std::uint32_t reject_below,
                                       Generator& generator) {
  alignas(16) std::uint16_t raw[draws_per_offspring];
  alignas(16) std::uint16_t value[draws_per_offspring];
  for (int b = 0; b < 4; ++b) {
    _mm_store_si128(reinterpret_cast<__m128i*>(raw + 8 * b), draws[b]);
    _mm_store_si128(reinterpret_cast<__m128i*>(value + 8 * b), values[b]);
  }
  // The caller's test only tells that some lane failed, so each position is tested again here. The
  // spare lanes are left alone.
  for (int j = 0; j < phrase_length; ++j)
    if (((raw[j] * range) & 0xFFFFu) < reject_below)
      value[j] = static_cast<std::uint16_t>(generator.below(range));
  for (int b = 0; b < 4; ++b)
    values[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(value + 8 * b));
}

}  // namespace

void breed_by_positions_simd(BreedingState& state, const MutationLaw& law, Generator& generator,
                             OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  const std::uint32_t range = law.position_range();
  const std::uint32_t reject_below = law.position_reject_below();
  const __m128i zero = _mm_setzero_si128();
  const __m128i range_v = _mm_set1_epi16(static_cast<short>(range));
  // Values 0 to 26 are mutations. The comparison with this is signed, so it holds only while range
  // is at most 32768.
  const __m128i symbols_v = _mm_set1_epi16(27);
  const __m128i letter_offset = _mm_set1_epi16(u'A' - 1);
  const __m128i blank_offset = _mm_set1_epi16(u'A' - 1 - u' ');
  const auto rb = static_cast<short>(reject_below);
  // The spare lanes 28 to 31 are never rejected.
  const __m128i reject_v[4] = {_mm_set1_epi16(rb), _mm_set1_epi16(rb), _mm_set1_epi16(rb),
                               _mm_set_epi16(0, 0, 0, 0, rb, rb, rb, rb)};
  // The two fillers differ, so a lane that holds both does not count as a match.
  const auto parent_numbers = symbol_lanes(state.parent, not_a_symbol);
  const auto target_numbers = symbol_lanes(target_phrase, not_a_symbol - 1);
  std::array<std::uint16_t, draws_per_offspring> parent_text{};
  for (int j = 0; j < phrase_length; ++j) parent_text[j] = state.parent[j];
  __m128i parent_v[4], target_v[4], parent_text_v[4];
  for (int b = 0; b < 4; ++b) {
    parent_v[b] = lane_block(parent_numbers, b);
    target_v[b] = lane_block(target_numbers, b);
    parent_text_v[b] = lane_block(parent_text, b);
  }

  LaneState& saved = generator.lanes();
  Lanes lanes{load(saved.s0), load(saved.s1), load(saved.s2), load(saved.s3)};
  const auto save_lanes = [&] {
    store(saved.s0, lanes.s0);
    store(saved.s1, lanes.s1);
    store(saved.s2, lanes.s2);
    store(saved.s3, lanes.s3);
  };

  std::int64_t number = state.next;
  for (; number <= end; ++number) {
    __m128i draws[4], values[4];
    // All bits set, the neutral start for the ands below.
    __m128i accepted = _mm_cmpeq_epi16(zero, zero);
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      draws[b] = step(lanes);
      values[b] = _mm_mulhi_epu16(draws[b], range_v);
      const __m128i low = _mm_mullo_epi16(draws[b], range_v);
      // SSE2 has no unsigned 16-bit comparison, but the saturating subtraction gives zero exactly
      // when low is at least the bound: with a bound of 16, low 20 gives 0 and is accepted, low 5
      // gives 11 and is rejected.
      accepted = _mm_and_si128(accepted, _mm_cmpeq_epi16(_mm_subs_epu16(reject_v[b], low), zero));
    }
    if (_mm_movemask_epi8(accepted) != 0xFFFF)
      redraw_rejected(draws, values, range, reject_below, generator);
    __m128i mutated[4], matches[4];
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      mutated[b] = _mm_cmplt_epi16(values[b], symbols_v);
      const __m128i symbols = _mm_or_si128(_mm_and_si128(mutated[b], values[b]),
                                           _mm_andnot_si128(mutated[b], parent_v[b]));
      matches[b] = _mm_cmpeq_epi16(symbols, target_v[b]);
    }
    // Each match lane is -1: pack to bytes, negate and add up.
    const __m128i ones = _mm_sub_epi8(_mm_sub_epi8(zero, _mm_packs_epi16(matches[0], matches[1])),
                                      _mm_packs_epi16(matches[2], matches[3]));
    // Each byte of ones holds 0, 1 or 2, because two packed registers share it. The sum comes out
    // in two 64-bit halves, which the next line adds: 9 and 11 make a fitness of 20.
    const __m128i sums = _mm_sad_epu8(ones, zero);
    const int fitness = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    const bool listed = number <= listed_through;
    // Only a strictly higher score passes, so of equal unlisted offspring the earliest stays the
    // best.
    if (fitness <= state.best && !listed) continue;

    Phrase offspring;
    auto* out = reinterpret_cast<__m128i*>(offspring.data());
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      // Value 8 becomes 8 + 64 = 72, an H; value 0 would become 64, so 32 is taken off to give the
      // blank.
      const __m128i is_blank = _mm_cmpeq_epi16(values[b], zero);
      const __m128i letters = _mm_sub_epi16(_mm_add_epi16(values[b], letter_offset),
                                            _mm_and_si128(is_blank, blank_offset));
      const __m128i text = _mm_or_si128(_mm_and_si128(mutated[b], letters),
                                        _mm_andnot_si128(mutated[b], parent_text_v[b]));
      // The last block has only four characters, 28 being 3 * 8 + 4, and a full store would write
      // past the phrase.
      if (b < 3)
        _mm_storeu_si128(out + b, text);
      else
        _mm_storel_epi64(out + b, text);
    }
    // Considered before it is listed, so the offspring at which the sink stops still counts. The
    // sink is used only for listed offspring.
    state.consider(number, fitness, offspring);
    if (listed && !sink->list(static_cast<std::int32_t>(number), offspring, fitness)) {
      state.stopped = true;
      // The break skips the loop's increment, and state.next must point past this offspring.
      ++number;
      break;
    }
  }
  state.next = number;
  save_lanes();
}

#else

#include <cassert>

// Lets callers link in a build without SSE2; a call fails the assertion, or does nothing where
// NDEBUG removes it.
void breed_by_positions_simd(BreedingState&, const MutationLaw&, Generator&, OffspringSink*,
                             std::int64_t, std::int64_t) {
  assert(false && "no vector unit on this processor");
}

#endif
