#pragma once

// The exact law generation by generation, for printing one row per
// generation however high the limit: each row costs one step of the score
// chain (experiment/score_chain.h).

#include <cstdint>

#include "experiment/score_chain.h"

struct LawRow {
  std::int64_t generation = 0;  // 1, 2, ...
  double probability = 0;       // the chance of reaching the target at this generation
  double cumulative = 0;        // by this generation
};

class LawRows {
 public:
  explicit LawRows(const ScoreChain& chain)
      : step_(chain.step()), reach_(chain.reach()), unreached_(chain.start()) {}

  // The row of the next generation, from generation 1 on.
  LawRow next();

 private:
  ChainMatrix step_;
  ChainVector reach_;
  ChainVector unreached_;  // the chance of each state with the target not yet reached
  double left_ = 1;        // their sum
  std::int64_t generation_ = 0;
  // The cumulative chance as a compensated sum, so that a billion rows add
  // no more rounding than a few.
  double cumulative_ = 0;
  double compensation_ = 0;
};
