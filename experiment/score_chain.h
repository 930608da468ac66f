#pragma once

// The score of a run's current fittest as a Markov chain. An offspring keeps
// each matching position of its parent with chance 1 - q + q/27 and gains
// each non-matching one with chance q/27, q = 1/d, d = 100 div the mutation
// percentage, so its score is the sum of two binomials. A generation of N
// offspring moves the score to the highest score m >= 1 among them, with
// chance F(m)^N - F(m-1)^N (F the offspring score's distribution function),
// even when m is below the parent's; when every offspring scores 0 the parent
// stays. The start is a random phrase, whose score is binomial(28, 1/27).
//
// A run ends at the first generation, from the first on, whose chosen phrase
// is the target; a start that already is the target still breeds. So the
// chain has 29 transient states: the scores 0 to 27 after any generation, and
// score 28 at the start (start_at_target), which no generation enters; and one
// absorbing state, the target after a generation.

#include <array>
#include <cstdint>

inline constexpr int chain_states = 29;     // transient states
inline constexpr int start_at_target = 28;  // the random start is the target
using ChainVector = std::array<double, chain_states>;
using ChainMatrix = std::array<ChainVector, chain_states>;

class ScoreChain {
 public:
  // mutation_percent 1 to 100, offspring_count at least 1. Every chance is
  // computed to a relative error of a few hundred double roundings at most,
  // however small it is (or 0 below the smallest double): tails are summed
  // directly and powers taken as exp(N log F) with log1p and expm1, so that
  // no 1 - F cancels.
  ScoreChain(std::int32_t mutation_percent, std::int32_t offspring_count);

  // The chance that a run starts in each transient state; they sum to 1.
  const ChainVector& start() const { return start_; }
  // step()[i][j]: the chance that one generation moves state i to score j
  // (j 0 to 27; column start_at_target is 0).
  const ChainMatrix& step() const { return step_; }
  // reach()[i]: the chance that one generation from state i chooses the
  // target. Each row of step() and its reach() sum to 1 to double rounding.
  const ChainVector& reach() const { return reach_; }

 private:
  ChainVector start_{};
  ChainMatrix step_{};
  ChainVector reach_{};
};

// Scales unreached, the chances of the states with the target not yet
// reached, to sum to total, the chance they must sum to, when total is above
// half of what they summed to before the generations that reached the target
// with the rest: then total, computed as a difference, is exact to double
// rounding, while their own sum gains or loses about 10^-16 at each step,
// which a billion generations would add up to 10^-7. Returns their sum.
double keep_total(ChainVector& unreached, double before, double total);

// The chances of the scores 0 to 28 of one offspring of a parent that
// matches the target at matching positions (0 to 28), at mutation chance q
// (0 < q <= 1) per position.
std::array<double, 29> offspring_score_chances(int matching, double q);
