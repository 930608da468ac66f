// Drawing every position at once, in portable code: the reference for the
// vector version, which must agree with it draw for draw.

#include "evolution/breeding.h"
#include "evolution/position_draws.h"

void breed_by_positions_plain(BreedingState& state, const MutationLaw& law, Generator& generator,
                              OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  const std::uint32_t range = law.position_range();
  const std::uint32_t reject_below = law.position_reject_below();
  LaneState& lanes = generator.lanes();
  Phrase offspring{};
  while (state.next <= end) {
    const std::int64_t number = state.next++;
    std::array<std::uint16_t, draws_per_offspring> draws{};
    for (int block = 0; block < 4; ++block) {
      std::uint32_t out[4];
      next_lanes(lanes, out);
      for (int k = 0; k < 4; ++k) {
        draws[8 * block + 2 * k] = static_cast<std::uint16_t>(out[k]);
        draws[8 * block + 2 * k + 1] = static_cast<std::uint16_t>(out[k] >> 16u);
      }
    }
    int fitness = 0;
    for (int j = 0; j < phrase_length; ++j) {
      const std::uint32_t product = draws[j] * range;
      std::uint32_t value = product >> 16u;
      if ((product & 0xFFFFu) < reject_below) value = generator.below(range);
      // Selects without a branch, which would be mispredicted at high rates.
      const bool mutated = value < 27;
      const char16_t symbol = alphabet[mutated ? value : 0];
      offspring[j] = mutated ? symbol : state.parent[j];
      fitness += offspring[j] == target_phrase[j];
    }
    state.consider(number, fitness, offspring);
    if (number <= listed_through &&
        !sink->list(static_cast<std::int32_t>(number), offspring, fitness)) {
      state.stopped = true;
      return;
    }
  }
}
