// Breeding by gaps: the positions of all offspring of a generation, one after
// another, form one sequence of independent trials, each a mutation with
// chance 1/d. Drawing the gap to the next mutated position walks that
// sequence with one draw per mutation, and a run of offspring without any
// mutation is passed over at once: each of them is a copy of the parent, so
// only the first of them can be chosen.

#include <algorithm>
#include <array>
#include <cstdint>

#include "evolution/breeding.h"

namespace {

// Walks over the mutations of the next offspring, drawing from words,
// handing each position and symbol number to take. next is the next
// mutation, its gap counted from the start of the offspring; the walk leaves
// it at the first mutation after the offspring.
template <class Take>
[[gnu::always_inline]] inline void walk_offspring(const MutationLaw& law, WordGenerator& words,
                                                  Mutation& next, Take take) {
  while (next.gap < phrase_length) {
    take(static_cast<int>(next.gap), next.symbol);
    const Mutation after = law.draw_mutation(words);
    next.gap += 1 + after.gap;
    next.symbol = after.symbol;
  }
  next.gap -= phrase_length;
}

// The target's symbol numbers, a byte each.
constexpr std::array<std::uint8_t, phrase_length> target_symbols = [] {
  std::array<std::uint8_t, phrase_length> symbols{};
  for (int j = 0; j < phrase_length; ++j) symbols[j] = static_cast<std::uint8_t>(target_numbers[j]);
  return symbols;
}();

// How mutations change the parent's score: each adds 1 where it brings the
// target's symbol and takes 1 away where the parent had it. Held on the
// stack, where the walk reads it without the state's address.
struct Scoring {
  explicit Scoring(const BreedingState& state) : parent_fitness(state.parent_fitness) {
    // All 32 lanes, which the compiler copies a vector at a time.
    for (std::size_t j = 0; j < losses.size(); ++j) losses[j] = state.parent_matches[j];
  }

  int parent_fitness;
  std::array<int, draws_per_offspring> losses;
};

// The score of the next offspring.
[[gnu::always_inline]] inline int score_offspring(const Scoring& scoring, const MutationLaw& law,
                                                  WordGenerator& words, Mutation& next) {
  int fitness = scoring.parent_fitness;
  walk_offspring(law, words, next, [&](int position, int symbol) {
    fitness += (symbol == target_symbols[position]) - scoring.losses[position];
  });
  return fitness;
}

// The next offspring itself, walking its mutations from a copy of the walk.
Phrase build_offspring(const BreedingState& state, const MutationLaw& law, WordGenerator words,
                       Mutation next) {
  Phrase offspring = state.parent;
  walk_offspring(law, words, next,
                 [&](int position, int symbol) { offspring[position] = alphabet[symbol]; });
  return offspring;
}

// Where a call of the kernel stands: the words it draws from and the next
// mutation, kept in registers, and the number of the next offspring.
struct GapWalk {
  WordGenerator& words;
  Mutation& next;
  std::int64_t& number;
};

// The listed offspring up to end, each built and handed to the sink, which
// may end the generation after it; false when it did.
[[gnu::always_inline]] inline bool breed_listed(BreedingState& state, const MutationLaw& law,
                                                const Scoring& scoring, GapWalk walk,
                                                OffspringSink* sink, std::int64_t end) {
  for (; walk.number <= end; ++walk.number) {
    const Phrase offspring = build_offspring(state, law, walk.words, walk.next);
    const int fitness = score_offspring(scoring, law, walk.words, walk.next);
    if (!state.take(walk.number, fitness, offspring, true, sink)) {
      ++walk.number;
      return false;
    }
  }
  return true;
}

// The offspring up to end that are not listed: each built, by walking its
// mutations again, only when it beats the best so far.
[[gnu::always_inline]] inline void breed_unlisted(BreedingState& state, const MutationLaw& law,
                                                  const Scoring& scoring, GapWalk walk,
                                                  std::int64_t end) {
  for (int best = state.best; walk.number <= end;) {
    if (walk.next.gap >= phrase_length) {
      const std::int64_t copies = std::min(walk.next.gap / phrase_length, end - walk.number + 1);
      state.consider(walk.number, state.parent_fitness, state.parent);
      best = state.best;
      walk.number += copies;
      walk.next.gap -= copies * phrase_length;
      continue;
    }
    const WordGenerator words_before = walk.words;
    const Mutation next_before = walk.next;
    const int fitness = score_offspring(scoring, law, walk.words, walk.next);
    if (fitness > best) [[unlikely]] {
      state.consider(walk.number, fitness, build_offspring(state, law, words_before, next_before));
      best = fitness;
    }
    ++walk.number;
  }
}

}  // namespace

void breed_by_gaps(BreedingState& state, const MutationLaw& law, Generator& generator,
                   OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  WordGenerator words = generator.words();  // kept in registers, handed back below
  Mutation next = state.pending.gap >= 0 ? state.pending : law.draw_mutation(words);
  std::int64_t number = state.next;
  const Scoring scoring(state);
  const GapWalk walk{words, next, number};
  if (breed_listed(state, law, scoring, walk, sink, std::min(end, listed_through)))
    breed_unlisted(state, law, scoring, walk, end);
  state.next = number;
  state.pending = next;
  generator.words() = words;
}
