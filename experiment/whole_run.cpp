/*
 * Computes one run from a random start phrase; the start and the breeding draw from the same
 * generator, in that order, so swapping them would change the result of a given seed and run.
 */
#include "experiment/whole_run.h"

Generator generator_for_run(std::uint64_t seed, std::int64_t run) {
  return Generator(seed, static_cast<std::uint64_t>(run));
}

RunResult run_whole(const RunSettings& settings, const MutationLaw& law, Generator& generator,
                    const std::atomic<bool>& cancelled) {
  const Phrase start = random_phrase(generator);
  const RunOutcome outcome = breed_run(start, settings.offspring_count, settings.max_generations,
                                       law, generator, &cancelled);
  // A partial count of generations is dropped, so that it cannot pass for a finished run.
  if (outcome.cancelled) return {};
  return {.generations = outcome.generations, .reached_target = outcome.reached_target};
}

RunResult run_alone(const RunSettings& settings, std::uint64_t seed, std::int64_t run) {
  Generator generator = generator_for_run(seed, run);
  // Nothing sets this flag, so the run goes on to its target or its limit.
  const std::atomic<bool> never{false};
  return run_whole(settings, MutationLaw::for_percent(settings.mutation_percent), generator, never);
}
