/*
 * Prepares the inputs of an experiment: sweeps are expanded into a list of settings or merely
 * counted, field texts become values within their ranges, and the clock supplies a seed.
 */
#include "experiment/plan.h"

#include <algorithm>
#include <chrono>

#include "evolution/settings.h"

namespace {
// A missing sweep becomes a list of one value, so that sweep_settings can nest its loops the same
// way with or without sweeps.
std::vector<std::int32_t> values_of(const std::optional<SweepRange>& sweep, std::int32_t fixed) {
  if (!sweep) return {fixed};
  std::vector<std::int32_t> values;
  for (std::int64_t i = 0; i < sweep->count(); ++i) values.push_back(sweep->value(i));
  return values;
}

std::int32_t field_value(std::u16string_view text, ValueRange range, std::int32_t fallback) {
  if (text.empty()) return fallback;
  try {
    // Clamped in 64 bits before narrowing, so the cast loses nothing as long as the range itself
    // fits 32 bits. With the percentage range, 0 gives 1 and 250 gives 100.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(integer_from_text(text), range.lowest, range.highest));
  } catch (const ConversionError&) {
    return fallback;
  }
}
}  // namespace

std::vector<RunSettings> sweep_settings(const RunSettings& base,
                                        const std::optional<SweepRange>& mutation_sweep,
                                        const std::optional<SweepRange>& offspring_sweep) {
  std::vector<RunSettings> settings;
  for (const std::int32_t percent : values_of(mutation_sweep, base.mutation_percent)) {
    // Run numbers follow this order: percentages 5 and 10 with counts 100 and 200 give 5/100,
    // 5/200, 10/100, 10/200.
    for (const std::int32_t offspring : values_of(offspring_sweep, base.offspring_count)) {
      settings.push_back({.mutation_percent = percent,
                          .offspring_count = offspring,
                          .max_generations = base.max_generations});
    }
  }
  return settings;
}

std::int64_t sweep_setting_count(const std::optional<SweepRange>& mutation_sweep,
                                 const std::optional<SweepRange>& offspring_sweep) {
  // A missing sweep counts as 1, matching the single value it contributes. With ends from 1 to
  // 2147483647 each count stays below 2^31, so the product fits 64 bits.
  return (mutation_sweep ? mutation_sweep->count() : 1) *
         (offspring_sweep ? offspring_sweep->count() : 1);
}

RunSettings settings_from_field_texts(std::u16string_view mutations,
                                      std::u16string_view max_generations,
                                      std::u16string_view offspring) {
  const RunSettings defaults;
  return {
      .mutation_percent = field_value(mutations, mutation_percent_range, defaults.mutation_percent),
      .offspring_count = field_value(offspring, count_range, defaults.offspring_count),
      .max_generations = field_value(max_generations, count_range, defaults.max_generations)};
}

std::uint64_t clock_seed() {
  // Below 10^9, so that a class can read it off the screen and type it in.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  // The remainder is the clock's fraction of a second in nanoseconds.
  return static_cast<std::uint64_t>(nanoseconds) % 1'000'000'000u;
}
