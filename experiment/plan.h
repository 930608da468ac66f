#pragma once

// What an experiment runs: the settings of its runs, how many runs each
// setting gets, and the seed from which every run's generator is derived.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The settings of one run, with the main window's defaults.
struct RunSettings {
  std::int32_t mutation_percent = 5;   // 1 to 100
  std::int32_t offspring_count = 100;  // 1 to 2147483647
  std::int32_t max_generations = 100;  // 1 to 2147483647

  friend bool operator==(const RunSettings&, const RunSettings&) = default;
};

// The values a setting or count may take, both ends included.
struct ValueRange {
  std::int64_t lowest = 1;
  std::int64_t highest = 1;

  bool contains(std::int64_t value) const { return value >= lowest && value <= highest; }
};

inline constexpr ValueRange mutation_percent_range{1, 100};
inline constexpr ValueRange count_range{1, 2147483647};  // offspring and max generations
// A hundred million runs at the defaults take about half an hour on sixteen
// cores; more would tell a class nothing new.
inline constexpr std::int64_t most_runs = 100'000'000;
inline constexpr ValueRange runs_range{1, most_runs};

// The values from, from + step, from + 2 step, ... that do not exceed to.
struct SweepRange {
  std::int32_t from = 1;
  std::int32_t to = 1;
  std::int32_t step = 1;  // at least 1; from <= to

  std::int64_t count() const { return (std::int64_t{to} - from) / step + 1; }
  std::int32_t value(std::int64_t index) const {
    return static_cast<std::int32_t>(from + index * step);
  }
};

struct ExperimentPlan {
  std::vector<RunSettings> settings = std::vector<RunSettings>(1);  // in run order, at least one
  std::int64_t runs_per_setting = 1000;                             // at least 1
  std::uint64_t seed = 0;

  std::int64_t total_runs() const {
    return static_cast<std::int64_t>(settings.size()) * runs_per_setting;
  }
  // The index into settings of run number run (1 to total_runs()): the runs
  // of the first setting come first, then those of the second, and so on.
  std::int64_t setting_of_run(std::int64_t run) const { return (run - 1) / runs_per_setting; }
  const RunSettings& settings_of_run(std::int64_t run) const {
    return settings[static_cast<std::size_t>(setting_of_run(run))];
  }
};

// Every combination of the swept values with the other settings of base,
// the percentages outer and the offspring counts inner. A setting without a
// sweep keeps its value from base.
std::vector<RunSettings> sweep_settings(const RunSettings& base,
                                        const std::optional<SweepRange>& mutation_sweep,
                                        const std::optional<SweepRange>& offspring_sweep);

// The number of settings that sweep_settings gives, computed without
// building them, so that a sweep too large to hold can be refused.
std::int64_t sweep_setting_count(const std::optional<SweepRange>& mutation_sweep,
                                 const std::optional<SweepRange>& offspring_sweep);

// The settings the main window would run with its field texts: an empty or
// unreadable text gives the default, a value out of range its nearest end.
RunSettings settings_from_field_texts(std::u16string_view mutations,
                                      std::u16string_view max_generations,
                                      std::u16string_view offspring);

// A seed drawn from the clock, below 10^9, for an experiment whose user gave
// none.
std::uint64_t clock_seed();
