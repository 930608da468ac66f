#pragma once

// The law of mutation for one divisor d = 100 div mutation_percent: every
// position of an offspring is mutated independently with chance exactly 1/d,
// and a mutated position takes each of the 27 symbols with chance exactly
// 1/27, its old one included. A MutationLaw holds what the breeding kernel
// needs to draw by that law. It does not change once built, so many threads
// may share one.

#include <array>
#include <cstdint>
#include <utility>

#include "evolution/power_digits.h"

// The next mutated position and its new symbol, as one draw gives them.
struct Mutation {
  std::int64_t gap = 0;  // unmutated positions before it
  int symbol = 0;        // 0 to 26, the symbol's index in the alphabet
};

class MutationLaw {
 public:
  // The gap table covers gaps of 0 to gap_steps - 1 unmutated positions; a
  // longer gap is drawn as gap_steps plus a fresh gap.
  static constexpr int gap_steps = 64;
  // A 64-bit draw gives the first gap_digits binary digits of the uniform
  // number that decides the gap; its other 24 bits draw the symbol.
  static constexpr int gap_digits = 40;

  // divisor is 1 to 100.
  explicit MutationLaw(std::int32_t divisor);

  // The law of a mutation percentage of 1 to 100.
  static MutationLaw for_percent(std::int32_t percent) { return MutationLaw(100 / percent); }

  std::int32_t divisor() const { return divisor_; }
  // Gaps are drawn for divisors of 3 and more: at 40 digits the thresholds
  // of divisor 2 reach 0 and stop falling.
  bool draws_gaps() const { return divisor_ >= 3; }

  // Position draws: a uniform 16-bit r gives v = (r * position_range()) >> 16,
  // uniform on 0 to 27d - 1 once the draws whose low 16 bits of the product
  // fall below position_reject_below() are drawn again. v < 27 means
  // "mutated to symbol v", which has chance 1/d, each symbol 1/(27d).
  std::uint32_t position_range() const { return position_range_; }
  std::uint32_t position_reject_below() const { return position_reject_below_; }

  // Draws the next mutation: a gap of g unmutated positions with chance
  // q^g (1 - q), q = (d - 1) / d, and a symbol with chance 1/27, independent
  // of the gap. Source has next() giving 64 uniform bits and below(n). Only
  // where draws_gaps().
  template <class Source>
  [[gnu::always_inline]] inline Mutation draw_mutation(Source& source) const;

  // floor(2^40 q^steps) shifted to the top of a 64-bit word, for
  // 1 <= steps <= gap_steps.
  std::uint64_t gap_threshold(int steps) const { return thresholds_[steps]; }

 private:
  // Decides X < q^steps for a uniform X in [0, 1) whose first 40 binary
  // digits equal those of q^steps, drawing further digits from source; true
  // when below. Takes and gives back the source by value, and returns its
  // answer, so that neither the caller's source nor its mutation ever has
  // its address taken: both can stay in registers.
  template <class Source>
  [[gnu::noinline, gnu::cold]] std::pair<Source, bool> below_power_after_tie(int steps,
                                                                             Source source) const;

  // A symbol drawn again, after the 24 bits of a draw fell in the rejected
  // few.
  template <class Source>
  [[gnu::noinline, gnu::cold]] std::pair<Source, int> redraw_symbol(Source source) const;

  void build_gap_table();

  std::int32_t divisor_ = 1;
  std::uint32_t position_range_ = 27;
  std::uint32_t position_reject_below_ = 65536u % 27u;
  // thresholds_[g] = floor(2^40 q^g) * 2^24 for g = 1 to gap_steps, strictly
  // falling; thresholds_[gap_steps + 1] = 0 ends every search.
  std::array<std::uint64_t, gap_steps + 2> thresholds_{};
  // For the 64-bit words whose top twelve bits are b, buckets_[b] holds how
  // many thresholds lie above all of them, plus search_bucket when a
  // threshold lies among them: only then does the count depend on the word.
  static constexpr std::uint8_t search_bucket = 0x80;
  std::array<std::uint8_t, 4096> buckets_{};
};

// The top 40 bits r of a draw are the first digits of a uniform X in [0, 1),
// X = (r + V) / 2^40, and the gap G is at least g exactly when X < q^g, which
// has chance q^g. r < T_g = floor(2^40 q^g) gives X < q^g and r > T_g gives
// X > q^g whatever V is; only r = T_g needs more digits, drawn from the
// source and compared with the exact digits of q^g.
//
// The low 24 bits s give the symbol by multiply-and-shift: (27 s) >> 24 is
// uniform on 0 to 26 once the ten values of s whose product has low 24 bits
// below 2^24 mod 27 = 10 are drawn again.
template <class Source>
Mutation MutationLaw::draw_mutation(Source& source) const {
  constexpr std::uint64_t symbol_mask = (std::uint64_t{1} << 24u) - 1;
  Mutation mutation;
  for (;;) {
    const std::uint64_t r = source.next();
    const std::uint8_t bucket = buckets_[r >> 52u];
    int below = bucket;  // thresholds known to lie above r
    if (bucket & search_bucket) [[unlikely]] {
      below = bucket & ~search_bucket;
      while (r < thresholds_[below + 1]) ++below;
      if (below < gap_steps && (r >> 24u) == (thresholds_[below + 1] >> 24u)) {
        const auto [drawn_on, tie_below] = below_power_after_tie(below + 1, source);
        source = drawn_on;
        below += tie_below;
      }
    }
    if (below < gap_steps) {
      mutation.gap += below;
      const std::uint64_t product = (r & symbol_mask) * 27;
      mutation.symbol = static_cast<int>(product >> 24u);
      if ((product & symbol_mask) < 10) [[unlikely]] {
        const auto [drawn_on, symbol] = redraw_symbol(source);
        source = drawn_on;
        mutation.symbol = symbol;
      }
      return mutation;
    }
    // X < q^gap_steps: gap_steps positions in a row stay unmutated, and the
    // rest of the gap, having no memory, is a fresh gap.
    mutation.gap += gap_steps;
  }
}

template <class Source>
std::pair<Source, bool> MutationLaw::below_power_after_tie(int steps, Source source) const {
  PowerDigits digits(static_cast<std::uint32_t>(divisor_), steps);
  digits.next_digits(gap_digits);  // equal to the digits already drawn
  // When X equals q^steps up to digits that are all 0, X >= q^steps.
  while (!digits.exhausted()) {
    const std::uint64_t word = digits.next_digits(64);
    const std::uint64_t drawn = source.next();
    if (drawn != word) return {source, drawn < word};
  }
  return {source, false};
}

template <class Source>
std::pair<Source, int> MutationLaw::redraw_symbol(Source source) const {
  const auto symbol = static_cast<int>(source.below(27));
  return {source, symbol};
}
