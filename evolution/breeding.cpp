/*
 * Runs the per-generation bookkeeping around the breeding kernels. The constructor scores the
 * parent and sets the number range, and each breed call hands one slice of that range to the
 * chosen kernel, which advances the shared BreedingState. A run chains generations, each starting
 * from the previous choice, with the same generator drawn on throughout.
 */
#include "evolution/breeding.h"

#include <algorithm>
#include <cassert>
#include <cstring>

Generation::Generation(const Phrase& parent, std::int32_t first, std::int32_t last,
                       const MutationLaw& law, BreedingMethod method)
    : law_(&law), method_(method) {
  assert(first >= 1);
  assert(method_available(method));
  assert(method != BreedingMethod::gaps || law.draws_gaps());
  state_.parent = parent;
  state_.chosen = parent;
  // In 32 lanes, which the compiler compares a vector at a time.
  DrawLanes lanes{};
  std::memcpy(lanes.data(), parent.data(), sizeof parent);
  int fitness = 0;
  for (std::size_t j = 0; j < lanes.size(); ++j) {
    state_.parent_matches[j] = lanes[j] == target_characters[j];
    fitness += state_.parent_matches[j];
  }
  // The parent's score does not seed best, which stays 0, so a parent scoring 20 gives way to a
  // best offspring scoring 18.
  state_.parent_fitness = fitness;
  state_.next = first;
  state_.last = last;
}

void Generation::breed(Generator& generator, OffspringSink* sink, std::int32_t at_most) {
  assert(at_most >= 1);
  if (done()) return;
  // The sum is taken in 64 bits, so the default at_most cannot overflow it. With next 65537, last
  // 100000 and at_most 65536, end is 100000, not 131072.
  const std::int64_t end = std::min(state_.last, state_.next + at_most - 1);
  // Numbers start at 1, so 0 lists nothing and the kernels never pass a null sink on to be
  // dereferenced.
  const std::int64_t listed_through = sink != nullptr ? sink->listed_through() : 0;
  switch (method_) {
    case BreedingMethod::gaps:
      breed_by_gaps(state_, *law_, generator, sink, listed_through, end);
      break;
    case BreedingMethod::positions_plain:
      breed_by_positions_plain(state_, *law_, generator, sink, listed_through, end);
      break;
    case BreedingMethod::positions_vector:
      breed_by_positions_vector(state_, *law_, generator, sink, listed_through, end);
      break;
    case BreedingMethod::positions_vector_avx2:
      breed_by_positions_vector_avx2(state_, *law_, generator, sink, listed_through, end);
      break;
  }
}

bool BreedingState::list(OffspringSink& sink, std::int64_t number, const Phrase& offspring,
                         int fitness) {
  // Setting stopped makes done() true, so later breed calls return at once even though numbers
  // remain.
  stopped = !sink.list(static_cast<std::int32_t>(number), offspring, fitness);
  return !stopped;
}

Phrase breed_generation(const Phrase& parent, std::int32_t count, const MutationLaw& law,
                        Generator& generator, std::int32_t& child) {
  Generation generation(parent, count, law);
  generation.breed(generator);
  if (generation.child() != 0) child = generation.child();
  return generation.chosen();
}

Phrase random_phrase(Generator& generator) {
  Phrase phrase{};
  for (char16_t& symbol : phrase) symbol = alphabet[generator.below(27)];
  return phrase;
}

RunOutcome breed_run(const Phrase& start, std::int32_t offspring_count,
                     std::int32_t max_generations, const MutationLaw& law, Generator& generator,
                     const std::atomic<bool>* cancel) {
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
  RunOutcome outcome;
  outcome.fittest = start;
  // The test comes last, so a start equal to the target still breeds one generation and may move
  // away from it.
  do {
    Generation generation(outcome.fittest, offspring_count, law);
    while (!generation.done()) {
      if (cancelled()) {
        outcome.cancelled = true;
        // The unfinished generation is dropped: fittest and generations still describe the last
        // complete one.
        return outcome;
      }
      generation.breed(generator, nullptr, breeding_chunk);
    }
    outcome.fittest = generation.chosen();
    ++outcome.generations;
  } while (outcome.fittest != target_phrase && outcome.generations < max_generations);
  outcome.reached_target = outcome.fittest == target_phrase;
  return outcome;
}
