// Drawing every position at once in vector code, written once in the
// compiler's portable vector types for vectors of any width: 16 bytes for
// every processor of a kind (SSE2 on x86-64, NEON, WebAssembly's SIMD128, or
// plain code where there is no vector unit) and 32 bytes for AVX2. The AVX2
// compilation is its own entry point with its own target attribute, so that
// nothing else in the program uses those instructions, and the kernel calls
// it only after asking the processor. Both take exactly the draws of the
// plain version.

#include <algorithm>
#include <bit>
#include <cstring>

#include "evolution/breeding.h"
#include "evolution/position_draws.h"

static_assert(std::endian::native == std::endian::little,
              "a lane's 32 bits are read as its low draw, then its high one");
static_assert(
    [] {
      for (std::size_t k = 1; k < alphabet.size(); ++k)
        if (alphabet[k] != u'@' + k) return false;
      return alphabet[0] == u' ' && alphabet.size() == 27;
    }(),
    "symbol k of the alphabet is the blank for k = 0 and the character @ + k after it");

// Every function below is inlined into an entry point, so no vector crosses
// a call and no calling convention for vectors is ever used.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

template <int bytes>
struct Vectors;
template <>
struct Vectors<16> {
  typedef std::uint32_t Words __attribute__((vector_size(16)));
  typedef std::uint16_t Halves __attribute__((vector_size(16)));
  typedef std::uint64_t Quads __attribute__((vector_size(16)));
  typedef std::uint32_t WideHalves __attribute__((vector_size(32)));
};
template <>
struct Vectors<32> {
  typedef std::uint32_t Words __attribute__((vector_size(32)));
  typedef std::uint16_t Halves __attribute__((vector_size(32)));
  typedef std::uint64_t Quads __attribute__((vector_size(32)));
  typedef std::uint32_t WideHalves __attribute__((vector_size(64)));
};

template <class Vector>
[[gnu::always_inline]] inline Vector load(const void* from) {
  Vector v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <int bytes>
struct VectorMath {
  using Words = typename Vectors<bytes>::Words;
  using Halves = typename Vectors<bytes>::Halves;
  using Quads = typename Vectors<bytes>::Quads;
  static constexpr int halves = bytes / 2;
  // The generator's eight lanes fill this many vectors, and an offspring's
  // 32 draws this many blocks.
  static constexpr int lane_sets = 32 / bytes;
  static constexpr int blocks = draws_per_offspring / halves;

  // One vector's worth of the generator's lanes.
  struct LaneSet {
    Words s0, s1, s2, s3;

    [[gnu::always_inline]] static Words rotate_left(const Words& x, int k) {
      return (x << k) | (x >> (32 - k));
    }

    // One step of these lanes, as next_lanes does it.
    [[gnu::always_inline]] Words step() {
      const Words result = rotate_left(s0 + s3, 7) + s0;
      const Words t = s1 << 9;
      s2 ^= s0;
      s3 ^= s1;
      s1 ^= s2;
      s0 ^= s3;
      s2 ^= t;
      s3 = rotate_left(s3, 11);
      return result;
    }
  };

  [[gnu::always_inline]] static Halves broadcast(std::uint32_t value) {
    return static_cast<std::uint16_t>(value) - Halves{};
  }

  // The high 16 bits of each lane's 32-bit product, written in the form
  // that each compiler turns into a multiply-high instruction where there is
  // one, and into vector code where there is none.
  [[gnu::always_inline]] static Halves multiply_high(const Halves& a, const Halves& b) {
#if defined(__clang__)
    using Wide = typename Vectors<bytes>::WideHalves;
    return __builtin_convertvector(
        (__builtin_convertvector(a, Wide) * __builtin_convertvector(b, Wide)) >> 16, Halves);
#else
    Halves high;
    for (int k = 0; k < halves; ++k)
      high[k] = static_cast<std::uint16_t>((std::uint32_t{a[k]} * b[k]) >> 16u);
    return high;
#endif
  }

  // All ones in every lane whose value matches the target: a value below 27
  // equal to the target's number, or, where the parent matches, one of 27
  // and more (no mutation); kept_from is 27 there and beyond every value
  // elsewhere. The two never hold at once, so the masks add up to -1.
  [[gnu::always_inline]] static Halves matches(const Halves& value, const Halves& target,
                                               const Halves& kept_from) {
    return reinterpret_cast<Halves>(value == target) + reinterpret_cast<Halves>(value >= kept_from);
  }

  // The characters of the offspring that the values give: a value below 27
  // puts that symbol in, any other leaves the parent's.
  [[gnu::always_inline]] static Halves spell(const Halves& value, const Halves& parent) {
    const auto mutated = reinterpret_cast<Halves>(value < 27);
    const auto blank = reinterpret_cast<Halves>(value == 0);
    const Halves symbol = ((value + std::uint16_t{u'@'}) & ~blank) | (blank & std::uint16_t{u' '});
    return (symbol & mutated) | (parent & ~mutated);
  }

  // The sum of all lanes, modulo 2^16.
  [[gnu::always_inline]] static std::uint16_t add_up(const Halves& lanes) {
    return sum_of_lanes<bytes>(lanes);
  }

  template <int width>
  [[gnu::always_inline]] static std::uint16_t sum_of_lanes(
      const typename Vectors<width>::Halves& x) {
    using H = typename Vectors<width>::Halves;
    using Q = typename Vectors<width>::Quads;
    if constexpr (width > 16) {
      typename Vectors<width / 2>::Halves low, high;
      std::memcpy(&low, &x, width / 2);
      std::memcpy(&high, reinterpret_cast<const char*>(&x) + width / 2, width / 2);
      return sum_of_lanes<width / 2>(low + high);
    } else {
      const auto q = reinterpret_cast<Q>(x);
      H sum = x + reinterpret_cast<H>(__builtin_shufflevector(q, q, 1, 0));
      sum += reinterpret_cast<H>(reinterpret_cast<Q>(sum) >> 32);
      sum += reinterpret_cast<H>(reinterpret_cast<Q>(sum) >> 16);
      return sum[0];
    }
  }

  // Bit j set where lane j of masks, one of the 28 positions', is 0. The
  // lanes are taken four at a time, and most fours are all ones.
  static std::uint32_t zero_lanes(const Halves (&masks)[blocks]) {
    std::uint64_t fours[draws_per_offspring / 4];
    std::memcpy(fours, masks, sizeof fours);
    std::uint32_t bits = 0;
    for (int w = 0; w < phrase_length / 4; ++w) {
      if (fours[w] == ~std::uint64_t{0}) continue;
      // Moves bit 16i of the word to bit 48 + i, for i = 0 to 3.
      const std::uint64_t gathered = (~fours[w] & 0x0001000100010001u) * 0x0001000200040008u;
      bits |= static_cast<std::uint32_t>(gathered >> 48u) << (4 * w);
    }
    return bits;
  }
};

// 0xFFFF in the lanes of the 28 positions, 0 in the spare ones.
inline constexpr DrawLanes position_lanes = [] {
  DrawLanes lanes{};
  for (int j = 0; j < phrase_length; ++j) lanes[j] = 0xFFFF;
  return lanes;
}();

// What one call of the kernel holds in vectors: the law's range and
// rejection bound, the target, where the parent matches it, and the
// generator's lanes, which it hands back when done.
template <int bytes>
class VectorBreeder {
  using K = VectorMath<bytes>;
  using Halves = typename K::Halves;
  using Words = typename K::Words;
  static constexpr int halves = K::halves, blocks = K::blocks, lane_sets = K::lane_sets;
  static constexpr int words = bytes / 4;

 public:
  using Values = Halves[blocks];

  [[gnu::always_inline]] VectorBreeder(const BreedingState& state, const MutationLaw& law,
                                       const LaneState& lanes)
      : range_(K::broadcast(law.position_range())) {
    for (int b = 0; b < blocks; ++b) {
      // The spare lanes are never rejected.
      reject_below_[b] =
          K::broadcast(law.position_reject_below()) & load<Halves>(&position_lanes[halves * b]);
      target_[b] = load<Halves>(&target_numbers[halves * b]);
      const Halves parent_matches = Halves{} - load<Halves>(&state.parent_matches[halves * b]);
      kept_from_[b] = ~parent_matches | 27;
    }
    for (int s = 0; s < lane_sets; ++s)
      sets_[s] = {load<Words>(lanes.s0 + words * s), load<Words>(lanes.s1 + words * s),
                  load<Words>(lanes.s2 + words * s), load<Words>(lanes.s3 + words * s)};
  }

  [[gnu::always_inline]] void hand_back(LaneState& lanes) const {
    for (int s = 0; s < lane_sets; ++s) {
      std::memcpy(lanes.s0 + words * s, &sets_[s].s0, bytes);
      std::memcpy(lanes.s1 + words * s, &sets_[s].s1, bytes);
      std::memcpy(lanes.s2 + words * s, &sets_[s].s2, bytes);
      std::memcpy(lanes.s3 + words * s, &sets_[s].s3, bytes);
    }
  }

  // Draws the next offspring's values, the rejected ones again from words,
  // and returns its score. Block b holds draws halves * b on, from step
  // b / lane_sets of lane set b % lane_sets. Each lane adds -1 to a tally
  // when it matches and -256 when its draw is accepted, so that an offspring
  // whose draws are all accepted has a tally of -(every_draw_accepted +
  // score).
  [[gnu::always_inline]] int draw(Values& value, WordGenerator& words) {
    constexpr int every_draw_accepted = 256 * draws_per_offspring;
    Halves accepted[blocks], accepted_lanes{}, matching_lanes{};
#pragma GCC unroll 4
    for (int b = 0; b < blocks; ++b) {
      const auto draws = reinterpret_cast<Halves>(sets_[b % lane_sets].step());
      value[b] = K::multiply_high(draws, range_);
      accepted[b] = reinterpret_cast<Halves>(draws * range_ >= reject_below_[b]);
      accepted_lanes += accepted[b];
      matching_lanes += K::matches(value[b], target_[b], kept_from_[b]);
    }
    const int tally = std::uint16_t(-K::add_up(matching_lanes + (accepted_lanes << 8)));
    if (tally >= every_draw_accepted) [[likely]]
      return tally - every_draw_accepted;
    DrawLanes drawn;
    std::memcpy(drawn.data(), value, sizeof drawn);
    redraw_rejected(drawn, K::zero_lanes(accepted), range_[0], words);
    std::memcpy(value, drawn.data(), sizeof drawn);
    return score(value);
  }

  // The score of values that are all accepted.
  [[gnu::always_inline]] int score(const Values& value) const {
    Halves matching_lanes{};
    for (int b = 0; b < blocks; ++b)
      matching_lanes += K::matches(value[b], target_[b], kept_from_[b]);
    return std::uint16_t(-K::add_up(matching_lanes));
  }

  // The offspring of parent, in 32 lanes, that the values give.
  [[gnu::always_inline]] static Phrase offspring(const Values& value, const DrawLanes& parent) {
    Halves spelled[blocks];
    for (int b = 0; b < blocks; ++b)
      spelled[b] = K::spell(value[b], load<Halves>(&parent[halves * b]));
    Phrase phrase;
    std::memcpy(phrase.data(), spelled, sizeof phrase);
    return phrase;
  }

 private:
  Halves range_;
  Halves reject_below_[blocks], target_[blocks], kept_from_[blocks];
  typename K::LaneSet sets_[lane_sets];
};

template <int bytes>
[[gnu::always_inline]] inline void breed_in_vectors(BreedingState& state, const MutationLaw& law,
                                                    Generator& generator, OffspringSink* sink,
                                                    std::int64_t listed_through, std::int64_t end) {
  VectorBreeder<bytes> breeder(state, law, generator.lanes());
  DrawLanes parent{};
  std::memcpy(parent.data(), state.parent.data(), sizeof state.parent);
  typename VectorBreeder<bytes>::Values value;
  std::int64_t number = state.next;
  // The listed offspring, each handed to the sink, which may end the
  // generation after it.
  bool going_on = true;
  for (const std::int64_t listed_end = std::min(end, listed_through);
       going_on && number <= listed_end;) {
    const int fitness = breeder.draw(value, generator.words());
    going_on = state.take(number++, fitness, breeder.offspring(value, parent), true, sink);
  }
  // The rest, built only when they beat the best so far.
  for (; going_on && number <= end; ++number) {
    const int fitness = breeder.draw(value, generator.words());
    if (fitness > state.best) [[unlikely]]
      state.consider(number, fitness, breeder.offspring(value, parent));
  }
  state.next = number;
  breeder.hand_back(generator.lanes());
}

}  // namespace

void breed_by_positions_vector(BreedingState& state, const MutationLaw& law, Generator& generator,
                               OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  breed_in_vectors<16>(state, law, generator, sink, listed_through, end);
}

#if defined(__x86_64__)

[[gnu::target("avx2")]] void breed_by_positions_vector_avx2(
    BreedingState& state, const MutationLaw& law, Generator& generator, OffspringSink* sink,
    std::int64_t listed_through, std::int64_t end) {
  breed_in_vectors<32>(state, law, generator, sink, listed_through, end);
}

#else

#include <cassert>

void breed_by_positions_vector_avx2(BreedingState&, const MutationLaw&, Generator&, OffspringSink*,
                                    std::int64_t, std::int64_t) {
  assert(false && "no AVX2 on this processor");
}

#endif
