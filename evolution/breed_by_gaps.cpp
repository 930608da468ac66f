// Breeding by gaps: the positions of all offspring of a generation, one after
// another, form one sequence of independent trials, each a mutation with
// chance 1/d. Drawing the gap to the next mutated position walks that
// sequence with one draw per mutation, and a run of offspring without any
// mutation is passed over at once: each of them is a copy of the parent, so
// only the first of them can be chosen.

#include <algorithm>

#include "evolution/breeding.h"

void breed_by_gaps(BreedingState& state, const MutationLaw& law, Generator& generator,
                   OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  WordGenerator words = generator.words();  // kept in registers, handed back below
  Mutation next = state.pending.gap >= 0 ? state.pending : law.draw_mutation(words);
  std::int64_t number = state.next;
  Phrase offspring = state.parent;
  while (number <= end) {
    if (number > listed_through && next.gap >= phrase_length) {
      const std::int64_t copies = std::min(next.gap / phrase_length, end - number + 1);
      state.consider(number, state.parent_fitness, state.parent);
      number += copies;
      next.gap -= copies * phrase_length;
      continue;
    }
    int fitness = state.parent_fitness;
    bool mutated = false;
    while (next.gap < phrase_length) {
      const auto position = static_cast<int>(next.gap);
      const char16_t symbol = alphabet[next.symbol];
      offspring[position] = symbol;
      fitness += (symbol == target_phrase[position]) - state.parent_matches[position];
      mutated = true;
      const Mutation after = law.draw_mutation(words);
      next.gap += 1 + after.gap;
      next.symbol = after.symbol;
    }
    next.gap -= phrase_length;
    if (!state.take(number, fitness, offspring, number <= listed_through, sink)) {
      ++number;
      break;
    }
    ++number;
    if (mutated) offspring = state.parent;
  }
  state.next = number;
  state.pending = next;
  generator.words() = words;
}
