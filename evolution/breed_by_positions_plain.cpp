// Drawing every position at once, in portable code: the reference for the
// vector versions, which must agree with it draw for draw.

#include "evolution/breeding.h"
#include "evolution/position_draws.h"

// Breeds offspring until end or until take ends the generation. Two steps of the generator's lanes
// give 32 draws of 16 bits, and the first 28 become values below range. These turn the parent into
// a phrase, which is scored and taken.
void breed_by_positions_plain(BreedingState& state, const MutationLaw& law, Generator& generator,
                              OffspringSink* sink, std::int64_t listed_through, std::int64_t end) {
  const std::uint32_t range = law.position_range();
  const std::uint32_t reject_below = law.position_reject_below();
  for (; state.next <= end; ++state.next) {
    DrawLanes draws{}, values{};
    for (int step = 0; step < 2; ++step) {
      std::uint32_t out[8];
      next_lanes(generator.lanes(), out);
      for (int k = 0; k < 8; ++k) {
        draws[16 * step + 2 * k] = static_cast<std::uint16_t>(out[k]);
        draws[16 * step + 2 * k + 1] = static_cast<std::uint16_t>(out[k] >> 16u);
      }
    }
    std::uint32_t rejected = 0;
    for (int j = 0; j < phrase_length; ++j) {
      // With a range of 540, a draw of 1000 gives 540000: value 8, and low half 15712 for the
      // rejection test.
      const std::uint32_t product = draws[j] * range;
      values[j] = static_cast<std::uint16_t>(product >> 16u);
      rejected |= std::uint32_t{(product & 0xFFFFu) < reject_below} << j;
    }
    if (rejected != 0) redraw_rejected(values, rejected, range, generator.words());
    const Phrase offspring = spell_offspring(values, state.parent);
    const int fitness = get_fitness_value(offspring);
    if (!state.take(state.next, fitness, offspring, state.next <= listed_through, sink)) {
      // The return skips the loop's increment, so a later call would otherwise breed this
      // offspring again.
      ++state.next;
      return;
    }
  }
}
