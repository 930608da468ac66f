/*
 * Turns a sweep's range into points of the exact law. The values are first reduced to settings
 * whose laws differ, these laws are computed in parallel, and an index kept for each value then
 * copies the right law back to it.
 */
#include "experiment/law_curve.h"

#include <cassert>
#include <cmath>
#include <map>

#include "experiment/on_threads.h"

std::vector<std::int32_t> curve_values(std::int32_t from, std::int32_t to,
                                       std::int32_t most_values) {
  assert(from <= to && most_values >= 2);
  const std::int64_t span = std::int64_t{to} - from;
  std::vector<std::int32_t> values;
  // The range holds span + 1 values: 1 to 1000 has span 999 and is listed whole, 1 to 1001 has
  // span 1000 and is thinned to 1000 values.
  if (span < most_values) {
    // The counter has 64 bits so that the loop can pass a to of 2147483647 without overflow.
    for (std::int64_t value = from; value <= to; ++value)
      values.push_back(static_cast<std::int32_t>(value));
    return values;
  }
  // Steps are wider than 1 here, so rounding repeats no value. For 1 to 10000 in 1000 values, i =
  // 1 gives 1 + 10 = 11 and i = 999 gives 10000.
  for (std::int32_t i = 0; i < most_values; ++i)
    values.push_back(static_cast<std::int32_t>(
        from + std::llround(static_cast<double>(span) * i / (most_values - 1))));
  return values;
}

namespace {
// The settings of values, and for each the index of the first setting with
// the same law.
struct Settings {
  std::vector<RunSettings> distinct;
  std::vector<std::size_t> law_of_value;
};

Settings settings_of(const RunSettings& base, SweptSetting swept,
                     const std::vector<std::int32_t>& values) {
  Settings settings;
  std::map<std::int32_t, std::size_t> divisors;
  for (const std::int32_t value : values) {
    RunSettings setting = base;
    if (swept == SweptSetting::offspring_count) {
      setting.offspring_count = value;
      settings.law_of_value.push_back(settings.distinct.size());
      settings.distinct.push_back(setting);
      continue;
    }
    setting.mutation_percent = value;
    // Whole-number division: 34 to 50 all give 2 and share the setting of whichever comes first. A
    // value of 0 would divide by zero.
    const auto [found, added] = divisors.try_emplace(100 / value, settings.distinct.size());
    if (added) settings.distinct.push_back(setting);
    settings.law_of_value.push_back(found->second);
  }
  return settings;
}
}  // namespace

std::vector<LawPoint> law_curve(const RunSettings& base, SweptSetting swept,
                                const std::vector<std::int32_t>& values, int threads,
                                const std::atomic<bool>* cancel) {
  const Settings settings = settings_of(base, swept, values);
  std::vector<LawSummary> laws(settings.distinct.size());
  on_threads(static_cast<std::int64_t>(laws.size()), threads, [&](std::int64_t i) {
    if (cancel != nullptr && cancel->load()) return;
    laws[static_cast<std::size_t>(i)] =
        summarise_law(settings.distinct[static_cast<std::size_t>(i)]);
  });
  if (cancel != nullptr && cancel->load()) return {};
  std::vector<LawPoint> points;
  for (std::size_t i = 0; i < values.size(); ++i)
    points.push_back({values[i], laws[settings.law_of_value[i]]});
  return points;
}
