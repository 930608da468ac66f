/*
 * Computes the expected generations for a grid of percentages and offspring counts, then picks
 * each column's fastest percentages. Only one row per distinct divisor is computed, with its cells
 * shared out over the threads; these rows are then copied to every percentage of that divisor.
 */
#include "experiment/law_map.h"

#include <cassert>
#include <cmath>
#include <map>

#include "experiment/exact_law.h"
#include "experiment/on_threads.h"

std::vector<std::int32_t> map_offspring_counts() {
  std::vector<std::int32_t> counts;
  for (int step = 0; step <= 40; ++step) {
    // Steps 0 and 1 give 1 and 1.26, both rounded to 1, so the second is dropped; likewise 1.58
    // and 2.00 give a single 2. Counts never descend, so comparing with the last one is enough.
    const auto count = static_cast<std::int32_t>(std::lround(std::pow(10.0, step / 10.0)));
    if (counts.empty() || counts.back() != count) counts.push_back(count);
  }
  return counts;
}

namespace {
std::vector<FastestRate> fastest_rates(const LawMap& map) {
  std::vector<FastestRate> fastest(map.offspring.size());
  for (std::size_t column = 0; column < map.offspring.size(); ++column) {
    FastestRate& best = fastest[column];
    for (std::size_t row = 0; row < map.percents.size(); ++row) {
      const double expected = map.expected_at(row, column);
      const std::int32_t percent = map.percents[row];
      // A lowest_percent of 0 marks a column with no row seen yet, as real percentages start at 1.
      // The exact comparison below finds ties because rows of one divisor hold copies of the same
      // double.
      if (best.lowest_percent == 0 || expected < best.expected_generations) {
        best = {percent, percent, expected};
      } else if (expected == best.expected_generations) {
        best.highest_percent = percent;
      }
    }
  }
  return fastest;
}
}  // namespace

LawMap compute_law_map(const std::vector<std::int32_t>& percents,
                       const std::vector<std::int32_t>& offspring, int threads,
                       const std::atomic<bool>* cancel) {
  LawMap map{.percents = percents, .offspring = offspring, .expected = {}, .fastest = {}};
  // One row of the computation per divisor, named by its first percentage.
  std::map<std::int32_t, std::size_t> divisor_rows;
  std::vector<std::int32_t> divisor_percents;
  for (const std::int32_t percent : percents) {
    assert(percent >= 1 && percent <= 100);
    if (divisor_rows.try_emplace(100 / percent, divisor_percents.size()).second)
      divisor_percents.push_back(percent);
  }
  const std::size_t columns = offspring.size();
  std::vector<double> by_divisor(divisor_percents.size() * columns);
  on_threads(static_cast<std::int64_t>(by_divisor.size()), threads, [&](std::int64_t cell) {
    if (cancel != nullptr && cancel->load()) return;
    const auto index = static_cast<std::size_t>(cell);
    // Cells are numbered row by row: with 38 columns, cell 40 is row 1, column 2.
    by_divisor[index] = expected_generations(
        ScoreChain(divisor_percents[index / columns], offspring[index % columns]));
  });
  // Checked before expected is sized, so a cancelled map keeps its percentages and counts but has
  // no values.
  if (cancel != nullptr && cancel->load()) return map;
  map.expected.resize(percents.size() * columns);
  for (std::size_t row = 0; row < percents.size(); ++row) {
    const std::size_t from = divisor_rows[100 / percents[row]] * columns;
    for (std::size_t column = 0; column < columns; ++column)
      map.expected[row * columns + column] = by_divisor[from + column];
  }
  map.fastest = fastest_rates(map);
  return map;
}
