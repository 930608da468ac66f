#pragma once

// What an experiment's runs of one setting add up to. A run either reached
// the phrase, after some number of generations, or stopped at the generation
// limit short of it; the two are counted apart, and the generations needed
// are those of the runs that reached it.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "experiment/run_result.h"

// How many runs reached the phrase after each number of generations, and how
// many stopped at the limit: every statistic below, exactly, in memory that
// grows with the number of distinct generation counts, not with the runs.
class RunTally {
 public:
  void add(const RunResult& outcome);

  std::int64_t runs() const { return reached_ + stopped_; }
  std::int64_t reached() const { return reached_; }
  std::int64_t stopped() const { return stopped_; }

  // The runs that reached the phrase at each generation count, by rising
  // generations.
  struct Count {
    std::int32_t generations = 0;
    std::int64_t runs = 0;
    friend bool operator==(const Count&, const Count&) = default;
  };
  std::vector<Count> reached_counts() const;

  friend bool operator==(const RunTally&, const RunTally&) = default;

 private:
  std::unordered_map<std::int32_t, std::int64_t> reached_at_;
  std::int64_t reached_ = 0;
  std::int64_t stopped_ = 0;
};

// The tally of outcomes.
RunTally tally_of(std::span<const RunResult> outcomes);

struct Summary {
  std::int64_t runs = 0;
  std::int64_t reached = 0;  // runs that ended on the phrase
  std::int64_t stopped = 0;  // runs that stopped at the limit short of it
  // The generations needed by the runs that reached the phrase; all 0 when
  // none did.
  double mean = 0;
  double median = 0;
  double percentile_10 = 0;
  double percentile_90 = 0;
  std::int32_t fewest = 0;
  std::int32_t most = 0;

  double reached_share() const {
    return runs > 0 ? static_cast<double>(reached) / static_cast<double>(runs) : 0.0;
  }
};

// The summary of tally; all zero when it holds no runs.
Summary summarise(const RunTally& tally);

// The q-quantile (0 <= q <= 1) of the generations of the runs in tally that
// reached the phrase, of which there is at least one. It interpolates
// linearly between neighbouring order statistics, as spreadsheets do: the
// q-quantile of n sorted values lies at rank q (n - 1), counted from 0.
double reached_quantile(const RunTally& tally, double q);

// Counts of the generations of the runs that reached the phrase in bins of
// equal width: bin k holds those with
// first + k width <= generations < first + (k + 1) width. The width is 1, 2
// or 5 times a power of ten, the smallest that needs at most most_bins bins;
// first is a multiple of it. The runs that stopped at the limit are a bar of
// their own.
struct Histogram {
  std::int64_t first = 0;
  std::int64_t width = 1;
  std::vector<std::int64_t> counts;  // empty when no run reached the phrase
  std::int64_t stopped = 0;          // runs that stopped at the limit
  std::int32_t limit = 0;            // the generation limit of the runs

  std::int64_t bin_start(std::size_t bin) const {
    return first + static_cast<std::int64_t>(bin) * width;
  }
};
// The histogram of tally, whose runs had the generation limit limit;
// most_bins is at least 1.
Histogram make_histogram(const RunTally& tally, std::int32_t limit, int most_bins = 60);
