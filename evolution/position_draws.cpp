#include "evolution/position_draws.h"

#include <bit>

ParentLanes parent_lanes(const Phrase& parent) {
  ParentLanes lanes;
  lanes.target.fill(not_a_symbol);
  for (int j = 0; j < phrase_length; ++j) {
    lanes.target[j] = symbol_number(target_phrase[j]);
    lanes.matches[j] = parent[j] == target_phrase[j] ? 0xFFFF : 0;
  }
  return lanes;
}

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

void redraw_rejected(DrawLanes& values, std::uint32_t rejected, std::uint32_t range,
                     WordGenerator& words) {
  for (; rejected != 0; rejected &= rejected - 1)
    values[std::countr_zero(rejected)] = static_cast<std::uint16_t>(words.below(range));
}
