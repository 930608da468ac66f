/*
 * Moves the chain on by one generation a call, taking the chance of arriving from the unreached
 * states before they are replaced.
 */
#include "experiment/law_rows.h"

#include <cmath>

LawRow LawRows::next() {
  double probability = 0;
  ChainVector later{};
  for (int i = 0; i < chain_states; ++i) {
    probability += unreached_[i] * reach_[i];
    for (int j = 0; j < chain_states; ++j) later[j] += unreached_[i] * step_[i][j];
  }
  unreached_ = later;
  left_ = keep_total(unreached_, left_, left_ - probability);
  const double sum = cumulative_ + probability;
  // Keeps the digits that sum lost from the smaller term: adding 1e-20 to 1 leaves sum at 1, and
  // (1 - 1) + 1e-20 goes to compensation_.
  compensation_ += std::abs(cumulative_) >= std::abs(probability)
                       ? (cumulative_ - sum) + probability
                       : (probability - sum) + cumulative_;
  cumulative_ = sum;
  return {.generation = ++generation_,
          .probability = probability,
          .cumulative = cumulative_ + compensation_};
}
