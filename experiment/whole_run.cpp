#include "experiment/whole_run.h"

#include <algorithm>
#include <optional>

#include "evolution/phrase.h"

namespace {
// Offspring bred between two looks at the cancel flag.
constexpr std::int32_t offspring_per_look = 65536;

std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31u);
}

char16_t random_character(RunGenerator& generator) {
  return alphabet[generator.below(27)];
}

Phrase random_phrase(RunGenerator& generator) {
  Phrase phrase{};
  for (char16_t& symbol : phrase) symbol = random_character(generator);
  return phrase;
}

// Breeds count offspring of parent and returns the first with the highest
// score above 0, or nothing when cancelled was set meanwhile.
std::optional<Phrase> breed(const Phrase& parent, std::int32_t count, std::uint32_t divisor,
                            RunGenerator& generator, const std::atomic<bool>& cancelled) {
  Phrase chosen = parent;
  int best = 0;
  for (std::int32_t bred = 0; bred < count;) {
    if (cancelled.load(std::memory_order_relaxed)) return std::nullopt;
    const std::int32_t batch = std::min(count - bred, offspring_per_look);
    for (std::int32_t i = 0; i < batch; ++i) {
      Phrase offspring = parent;
      for (char16_t& symbol : offspring)
        if (generator.below(divisor) == 0) symbol = random_character(generator);
      const int fit = get_fitness_value(offspring);
      if (fit > best) {
        chosen = offspring;
        best = fit;
      }
    }
    bred += batch;
  }
  return chosen;
}
}  // namespace

RunGenerator generator_for_run(std::uint64_t seed, std::int64_t run) {
  return RunGenerator(mix(seed), static_cast<std::uint64_t>(run));
}

RunResult run_whole(const RunSettings& settings, RunGenerator& generator,
                    const std::atomic<bool>& cancelled) {
  const auto divisor = static_cast<std::uint32_t>(100 / settings.mutation_percent);
  Phrase current = random_phrase(generator);
  std::int32_t generation = 0;
  do {
    const std::optional<Phrase> chosen =
        breed(current, settings.offspring_count, divisor, generator, cancelled);
    if (!chosen) return {};
    current = *chosen;
    ++generation;
  } while (current != target_phrase && generation < settings.max_generations);
  return {.generations = generation, .reached_target = current == target_phrase};
}

RunResult run_alone(const RunSettings& settings, std::uint64_t seed, std::int64_t run) {
  RunGenerator generator = generator_for_run(seed, run);
  const std::atomic<bool> never{false};
  return run_whole(settings, generator, never);
}
