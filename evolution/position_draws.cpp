#include "evolution/position_draws.h"

Phrase spell_offspring(const DrawLanes& values, const Phrase& parent) {
  Phrase offspring{};
  for (int j = 0; j < phrase_length; ++j) {
    // Selects without a branch, which would be mispredicted at high rates.
    const bool mutated = values[j] < 27;
    const char16_t symbol = alphabet[mutated ? values[j] : 0];
    offspring[j] = mutated ? symbol : parent[j];
  }
  return offspring;
}
