#include "evolution/position_draws.h"

#include <bit>

ParentLanes parent_lanes(const Phrase& parent) {
  ParentLanes lanes;
  lanes.target.fill(not_a_symbol);
  for (int j = 0; j < phrase_length; ++j) {
    lanes.target[j] = symbol_number(target_phrase[j]);
    lanes.matches[j] = parent[j] == target_phrase[j] ? 0xFFFF : 0;
    lanes.text[j] = parent[j];
  }
  return lanes;
}

void redraw_rejected(DrawLanes& values, std::uint32_t rejected, std::uint32_t range,
                     WordGenerator& words) {
  for (; rejected != 0; rejected &= rejected - 1)
    values[std::countr_zero(rejected)] = static_cast<std::uint16_t>(words.below(range));
}
