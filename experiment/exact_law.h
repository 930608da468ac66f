#pragma once

// The exact law of the generations a run needs, computed from the score
// chain (experiment/score_chain.h) rather than sampled: the chance of
// reaching the target at each generation up to the limit and by it, the
// statistics the experiments' summary shows over the runs that reach it, and
// the generations expected with no limit.
//
// Every chance is a sum of products of the chain's chances, which are all
// positive, so nothing cancels: a result of g generations carries a relative
// error of about g times the double rounding (10^-16), that of the chain's
// chances added up over g steps, however small the result is.

#include <cstdint>
#include <vector>

#include "experiment/plan.h"
#include "experiment/score_chain.h"

// The generations a run of the chain needs on average with no limit: the mean
// first-passage time to the target from the random start, at least 1. Solved
// by eliminating one state after another, with each remaining state's chance
// of leaving summed from its moves rather than taken as 1 minus its chance of
// staying, so that it holds at rates of reaching as small as 10^-40.
double expected_generations(const ScoreChain& chain);

// The law of a run with a generation limit, for any g from 0 to the limit in
// time logarithmic in the limit: the chain's step is squared again and again,
// and a stretch of generations is crossed as a product of those powers.
class ExactLaw {
 public:
  // settings.mutation_percent 1 to 100, offspring_count and max_generations
  // at least 1.
  explicit ExactLaw(const RunSettings& settings);
  ExactLaw(const ScoreChain& chain, std::int32_t max_generations);

  std::int32_t max_generations() const { return max_generations_; }

  // The chance that a run reaches the target at one of the generations first
  // to last, 1 <= first, last <= the limit (0 when last < first).
  double reached_within(std::int64_t first, std::int64_t last) const;
  // The chance that it reaches the target by generation g, 0 <= g <= limit.
  double reached_by(std::int64_t g) const { return reached_within(1, g); }
  // The share of runs that reach the target by the limit, and of those that
  // stop at the limit short of it; the two sum to 1.
  double reached_share() const { return reached_; }
  double stopped_share() const { return stopped_; }
  // The mean generations of the runs that reach the target by the limit.
  double mean_reached() const { return weighted_ / reached_; }
  // The p-quantile (0 <= p <= 1) of the generations of the runs that reach
  // the target by the limit: the smallest g with reached_by(g) >=
  // p reached_share(). A sample's quantile that interpolates between order
  // statistics tends to it as the runs grow, wherever the distribution
  // function does not equal p exactly.
  std::int32_t quantile_reached(double p) const;

 private:
  // The chain's step to the power 2^k, and over the 2^k generations it
  // spans, the chance of reaching the target (reach) and that chance
  // weighted by the generation within the stretch it is reached at, 0 to
  // 2^k - 1 (weighted), from each state.
  struct Stretch {
    ChainMatrix power{};
    ChainVector reach{};
    ChainVector weighted{};
  };
  // Where a run stands after some generations: the chance of each state not
  // yet at the target and their sum, the chance it reached the target, and
  // that chance weighted by the generation it was reached at.
  struct Walk {
    ChainVector unreached{};
    double left = 0;
    std::int64_t done = 0;
    double reached = 0;
    double weighted = 0;
  };

  Walk walk_to(std::int64_t generations) const;
  // Crosses 2^k generations.
  void cross(Walk& walk, int k) const;

  std::int32_t max_generations_ = 1;
  ChainVector start_{};
  std::vector<Stretch> stretches_;  // 2^k for k = 0 up to the limit
  double reached_ = 0;
  double stopped_ = 0;
  double weighted_ = 0;
};

// What the experiments' summary shows, from the law: the shares that reach
// the target and stop at the limit, the statistics of the generations of the
// runs that reach it, and the generations expected with no limit.
struct LawSummary {
  double reached_share = 0;
  double stopped_share = 0;
  double mean = 0;
  double median = 0;
  double percentile_10 = 0;
  double percentile_90 = 0;
  double expected_generations = 0;
};

// The law of runs of settings (mutation_percent 1 to 100, offspring_count and
// max_generations at least 1). The one entry point that takes any settings.
LawSummary summarise_law(const RunSettings& settings);
