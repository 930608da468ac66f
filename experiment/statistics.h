#pragma once

// Summaries of the generation counts of an experiment's runs. A run that
// stopped at the limit counts with the limit as its generations.

#include <cstdint>
#include <span>
#include <vector>

#include "experiment/results.h"

struct Summary {
  std::int64_t runs = 0;
  std::int64_t reached_target = 0;  // runs that ended on the target
  double mean = 0;
  double median = 0;
  double percentile_10 = 0;
  double percentile_90 = 0;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;

  double reached_share() const {
    return runs > 0 ? static_cast<double>(reached_target) / static_cast<double>(runs) : 0.0;
  }
};

// The summary of outcomes; all zero when there are none. Percentiles
// interpolate linearly between neighbouring order statistics, as
// spreadsheets do: the q-quantile of n sorted values lies at rank q (n - 1).
Summary summarise(std::span<const RunResult> outcomes);

// The q-quantile (0 <= q <= 1) of values, which are not empty. Reorders
// values, in time linear in their number.
double quantile(std::vector<std::int32_t>& values, double q);

// One summary for each setting of the plan that has at least one run done.
struct SettingSummary {
  std::size_t setting = 0;  // index into plan.settings
  Summary summary;
};
std::vector<SettingSummary> summarise_settings(const ExperimentResults& results);

// Counts of generations in bins of equal width: bin k holds the runs with
// first + k width <= generations < first + (k + 1) width. The width is 1, 2
// or 5 times a power of ten, the smallest that needs at most most_bins bins;
// first is a multiple of it.
struct Histogram {
  std::int64_t first = 0;
  std::int64_t width = 1;
  std::vector<std::int64_t> counts;
  // Of counts, the runs that stopped at the limit short of the target.
  std::vector<std::int64_t> unreached_counts;

  std::int64_t bin_start(std::size_t bin) const {
    return first + static_cast<std::int64_t>(bin) * width;
  }
};
// Empty counts when there are no outcomes; most_bins is at least 1.
Histogram make_histogram(std::span<const RunResult> outcomes, int most_bins = 60);
