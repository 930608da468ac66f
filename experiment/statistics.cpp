/*
 * Condenses run results into a tally by generation count, and derives quantiles, a summary and a
 * histogram from it. RunTally::add counts into an unordered map; reached_counts copies that out in
 * sorted order, on which the quantiles, the extremes and the bins rely. Stopped runs are counted
 * but do not enter the generation figures.
 */
#include "experiment/statistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "experiment/axis_step.h"

namespace {
// The generations at rank (counted from 0) among the reached runs of
// counts, which are sorted.
std::int32_t generations_at_rank(const std::vector<RunTally::Count>& counts, std::int64_t rank) {
  // Adds up the counts as if each were written out once per run: with 3 runs at 10 and 2 at 12,
  // ranks 0 to 2 give 10, and ranks 3 and 4 give 12.
  std::int64_t below = 0;
  for (const RunTally::Count& count : counts) {
    below += count.runs;
    if (rank < below) return count.generations;
  }
  assert(false && "rank beyond the runs");
  return counts.back().generations;
}

double quantile_of(const std::vector<RunTally::Count>& counts, std::int64_t runs, double q) {
  assert(runs >= 1 && q >= 0.0 && q <= 1.0);
  const double rank = q * static_cast<double>(runs - 1);
  const auto below = static_cast<std::int64_t>(std::floor(rank));
  const std::int32_t low = generations_at_rank(counts, below);
  // The last rank has no neighbour above it, so low stands in. For the runs 10, 10, 10, 12, 12 and
  // q = 0.6 the rank is 2.4, between 10 and 12, which gives 10.8.
  const std::int32_t high = below + 1 < runs ? generations_at_rank(counts, below + 1) : low;
  return low + (rank - static_cast<double>(below)) * (high - low);
}
}  // namespace

void RunTally::add(const RunResult& outcome) {
  if (outcome.reached_target) {
    ++reached_at_[outcome.generations];
    ++reached_;
  } else {
    ++stopped_;
  }
}

std::vector<RunTally::Count> RunTally::reached_counts() const {
  std::vector<Count> counts;
  counts.reserve(reached_at_.size());
  for (const auto& [generations, runs] : reached_at_) counts.push_back({generations, runs});
  std::sort(counts.begin(), counts.end(),
            [](const Count& a, const Count& b) { return a.generations < b.generations; });
  return counts;
}

RunTally tally_of(std::span<const RunResult> outcomes) {
  RunTally tally;
  for (const RunResult& outcome : outcomes) tally.add(outcome);
  return tally;
}

double reached_quantile(const RunTally& tally, double q) {
  return quantile_of(tally.reached_counts(), tally.reached(), q);
}

Summary summarise(const RunTally& tally) {
  Summary summary{.runs = tally.runs(), .reached = tally.reached(), .stopped = tally.stopped()};
  // Without a reached run the mean would divide by zero and counts would have no front or back.
  if (tally.reached() == 0) return summary;
  const std::vector<RunTally::Count> counts = tally.reached_counts();
  double sum = 0;
  for (const RunTally::Count& count : counts)
    sum += static_cast<double>(count.generations) * static_cast<double>(count.runs);
  summary.mean = sum / static_cast<double>(tally.reached());
  summary.median = quantile_of(counts, tally.reached(), 0.5);
  summary.percentile_10 = quantile_of(counts, tally.reached(), 0.1);
  summary.percentile_90 = quantile_of(counts, tally.reached(), 0.9);
  summary.fewest = counts.front().generations;
  summary.most = counts.back().generations;
  return summary;
}

Histogram make_histogram(const RunTally& tally, std::int32_t limit, int most_bins) {
  assert(most_bins >= 1);
  Histogram histogram;
  histogram.stopped = tally.stopped();
  histogram.limit = limit;
  const std::vector<RunTally::Count> counts = tally.reached_counts();
  if (counts.empty()) return histogram;
  const std::int32_t lowest = counts.front().generations;
  const std::int32_t highest = counts.back().generations;
  // Rounding first down to a multiple of the width can cost an extra bin, so the width grows until
  // the bins fit. For 4 to 13 in at most 2 bins, width 5 starts at 0 and needs 3 bins; width 10
  // needs 2.
  for (histogram.width = axis_step(highest - lowest, most_bins);;
       histogram.width = next_axis_step(histogram.width)) {
    histogram.first = lowest / histogram.width * histogram.width;
    if ((highest - histogram.first) / histogram.width < most_bins) break;
  }
  // Sized by the bin of highest, so the last bin is never empty.
  histogram.counts.assign(
      static_cast<std::size_t>((highest - histogram.first) / histogram.width + 1), 0);
  for (const RunTally::Count& count : counts)
    histogram.counts[static_cast<std::size_t>((count.generations - histogram.first) /
                                              histogram.width)] += count.runs;
  return histogram;
}
