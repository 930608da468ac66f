#pragma once

// The Map: the generations a run needs on average with no limit
// (experiment/exact_law.h), over the mutation percentages and offspring
// counts, and the fastest percentage for each offspring count.

#include <atomic>
#include <cstdint>
#include <vector>

// 1 to 10,000 in 40 equal steps of a logarithmic scale (10 a decade), each
// rounded to a whole count, those that round alike once: 38 counts.
std::vector<std::int32_t> map_offspring_counts();

// The percentages of a column with the fewest expected generations. They
// share one divisor 100 div percent, and so one law.
struct FastestRate {
  std::int32_t lowest_percent = 0;
  std::int32_t highest_percent = 0;
  double expected_generations = 0;
};

struct LawMap {
  std::vector<std::int32_t> percents;   // rows, ascending
  std::vector<std::int32_t> offspring;  // columns, ascending
  // expected[row * offspring.size() + column]; empty when cancelled.
  std::vector<double> expected;
  std::vector<FastestRate> fastest;  // one per column; empty when cancelled

  double expected_at(std::size_t row, std::size_t column) const {
    return expected[row * offspring.size() + column];
  }
};

// The map of percents (each 1 to 100) by offspring counts (each at least 1),
// on threads threads (1: on the calling thread). The law depends on a
// percentage only through its divisor, so each divisor's column of values is
// computed once. A set cancel, checked between settings, ends the work early
// with an empty map.
LawMap compute_law_map(const std::vector<std::int32_t>& percents,
                       const std::vector<std::int32_t>& offspring, int threads,
                       const std::atomic<bool>* cancel = nullptr);
