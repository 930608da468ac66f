#include "experiment/statistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
std::vector<std::int32_t> generations_of(std::span<const RunResult> outcomes) {
  std::vector<std::int32_t> generations;
  generations.reserve(outcomes.size());
  for (const RunResult& outcome : outcomes) generations.push_back(outcome.generations);
  return generations;
}

// The widths 1, 2, 5, 10, 20, 50, ... in turn.
std::int64_t next_width(std::int64_t width) {
  std::int64_t decade = 1;
  while (decade * 10 <= width) decade *= 10;
  const std::int64_t mantissa = width / decade;
  return (mantissa == 1 ? 2 : mantissa == 2 ? 5 : 10) * decade;
}
}  // namespace

// Selecting the two order statistics around the rank, rather than sorting,
// keeps a summary of a hundred million runs to a second.
double quantile(std::vector<std::int32_t>& values, double q) {
  assert(!values.empty() && q >= 0.0 && q <= 1.0);
  const double rank = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::ptrdiff_t>(std::floor(rank));
  std::nth_element(values.begin(), values.begin() + below, values.end());
  const std::int32_t low = values[static_cast<std::size_t>(below)];
  const auto rest = values.begin() + below + 1;
  const std::int32_t high = rest == values.end() ? low : *std::min_element(rest, values.end());
  return low + (rank - static_cast<double>(below)) * (high - low);
}

Summary summarise(std::span<const RunResult> outcomes) {
  if (outcomes.empty()) return {};
  std::vector<std::int32_t> generations = generations_of(outcomes);
  Summary summary;
  summary.runs = static_cast<std::int64_t>(outcomes.size());
  double sum = 0;
  for (const RunResult& outcome : outcomes) {
    summary.reached_target += outcome.reached_target;
    sum += outcome.generations;
  }
  summary.mean = sum / static_cast<double>(summary.runs);
  const auto [minimum, maximum] = std::minmax_element(generations.begin(), generations.end());
  summary.minimum = *minimum;
  summary.maximum = *maximum;
  summary.median = quantile(generations, 0.5);
  summary.percentile_10 = quantile(generations, 0.1);
  summary.percentile_90 = quantile(generations, 0.9);
  return summary;
}

std::vector<SettingSummary> summarise_settings(const ExperimentResults& results) {
  std::vector<SettingSummary> summaries;
  for (std::size_t setting = 0; setting < results.plan.settings.size(); ++setting) {
    const std::span<const RunResult> outcomes = results.outcomes_of_setting(setting);
    if (!outcomes.empty()) summaries.push_back({setting, summarise(outcomes)});
  }
  return summaries;
}

Histogram make_histogram(std::span<const RunResult> outcomes, int most_bins) {
  assert(most_bins >= 1);
  if (outcomes.empty()) return {};
  const auto [lowest, highest] = std::minmax_element(
      outcomes.begin(), outcomes.end(),
      [](const RunResult& a, const RunResult& b) { return a.generations < b.generations; });
  Histogram histogram;
  for (;; histogram.width = next_width(histogram.width)) {
    histogram.first = lowest->generations / histogram.width * histogram.width;
    if ((highest->generations - histogram.first) / histogram.width < most_bins) break;
  }
  const auto bins =
      static_cast<std::size_t>((highest->generations - histogram.first) / histogram.width + 1);
  histogram.counts.assign(bins, 0);
  histogram.unreached_counts.assign(bins, 0);
  for (const RunResult& outcome : outcomes) {
    const auto bin =
        static_cast<std::size_t>((outcome.generations - histogram.first) / histogram.width);
    ++histogram.counts[bin];
    histogram.unreached_counts[bin] += !outcome.reached_target;
  }
  return histogram;
}
