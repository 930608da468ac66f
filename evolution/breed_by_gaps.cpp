// Breeding by gaps: the positions of all offspring of a generation, one after
// another, form one sequence of independent trials, each a mutation with
// chance 1/d. Drawing the gap to the next mutated position walks that
// sequence with one draw per mutation, and a run of offspring without any
// mutation is passed over at once: each of them is a copy of the parent, so
// only the first of them can be chosen.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "evolution/breeding.h"

namespace {

// The mutations of one offspring: where they are, and the number of the
// symbol at each of those positions.
struct Mutations {
  std::uint32_t positions = 0;  // bit j for position j + 1
  std::array<std::uint8_t, phrase_length> symbols;

  void add(int position, int symbol) {
    positions |= 1u << position;
    symbols[position] = static_cast<std::uint8_t>(symbol);
  }

  Phrase applied_to(const Phrase& parent) const {
    Phrase offspring = parent;
    for (std::uint32_t left = positions; left != 0; left &= left - 1) {
      const int j = std::countr_zero(left);
      offspring[j] = alphabet[symbols[j]];
    }
    return offspring;
  }
};

// Draws the mutations of the next offspring, which has at least one, into
// mutations and returns its score. next is the next mutation, its gap
// counted from the start of the offspring; it is left at the first mutation
// after the offspring.
[[gnu::always_inline]] inline int mutated_offspring(const BreedingState& state,
                                                    const MutationLaw& law, WordGenerator& words,
                                                    Mutation& next, Mutations& mutations) {
  int fitness = state.parent_fitness;
  mutations.positions = 0;
  do {
    const auto position = static_cast<int>(next.gap);
    mutations.add(position, next.symbol);
    fitness += (next.symbol == target_numbers[position]) - state.parent_matches[position];
    const Mutation after = law.draw_mutation(words);
    next.gap += 1 + after.gap;
    next.symbol = after.symbol;
  } while (next.gap < phrase_length);
  next.gap -= phrase_length;
  return fitness;
}

// The same for any offspring, which may have no mutation.
[[gnu::always_inline]] inline int next_offspring(const BreedingState& state, const MutationLaw& law,
                                                 WordGenerator& words, Mutation& next,
                                                 Mutations& mutations) {
  if (next.gap < phrase_length) return mutated_offspring(state, law, words, next, mutations);
  mutations.positions = 0;
  next.gap -= phrase_length;
  return state.parent_fitness;
}

}  // namespace

void breed_by_gaps(BreedingState& state, const MutationLaw& law, Generator& generator,
                   OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  WordGenerator words = generator.words();  // kept in registers, handed back below
  Mutation next = state.pending.gap >= 0 ? state.pending : law.draw_mutation(words);
  Mutations mutations;
  std::int64_t number = state.next;
  // The listed offspring, each built and handed to the sink, which may end
  // the generation after it.
  bool going_on = true;
  for (const std::int64_t listed_end = std::min(end, listed_through);
       going_on && number <= listed_end;) {
    const int fitness = next_offspring(state, law, words, next, mutations);
    going_on = state.take(number++, fitness, mutations.applied_to(state.parent), true, sink);
  }
  // The rest, built only when they beat the best so far.
  while (going_on && number <= end) {
    if (next.gap >= phrase_length) {
      const std::int64_t copies = std::min(next.gap / phrase_length, end - number + 1);
      state.consider(number, state.parent_fitness, state.parent);
      number += copies;
      next.gap -= copies * phrase_length;
      continue;
    }
    const int fitness = mutated_offspring(state, law, words, next, mutations);
    if (fitness > state.best) [[unlikely]]
      state.consider(number, fitness, mutations.applied_to(state.parent));
    ++number;
  }
  state.next = number;
  state.pending = next;
  generator.words() = words;
}
