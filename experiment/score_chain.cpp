#include "experiment/score_chain.h"

#include <cassert>
#include <cmath>

#include "evolution/phrase.h"

namespace {

constexpr int scores = phrase_length + 1;  // 0 to 28
using ScoreChances = std::array<double, scores>;

// The chances of 0 to n successes in n trials of chance p, with 1 - p given
// as failure so that a p near 1 loses nothing.
std::array<double, scores> binomial(int n, double p, double failure) {
  std::array<double, scores> chances{};
  double choose = 1;  // n choose k
  for (int k = 0; k <= n; ++k) {
    chances[k] = choose * std::pow(p, k) * std::pow(failure, n - k);
    choose = choose * (n - k) / (k + 1);
  }
  return chances;
}

// The chances that one generation of offspring (each scoring by offspring)
// chooses scores 0 to 28, the parent's score aside: score m >= 1 is chosen
// with chance F(m)^N - F(m-1)^N = F(m)^N (1 - (F(m-1)/F(m))^N), and score 0
// with chance F(0)^N, which the caller gives to the parent instead.
ScoreChances best_of(const ScoreChances& offspring, double count) {
  ScoreChances at_most{};   // F(m), summed from below
  ScoreChances at_least{};  // 1 - F(m - 1), summed from above
  double sum = 0;
  for (int m = 0; m < scores; ++m) at_most[m] = sum += offspring[m];
  sum = 0;
  for (int m = scores - 1; m >= 0; --m) at_least[m] = sum += offspring[m];
  const auto log_at_most = [&](int m) {
    return m == scores - 1     ? 0.0
           : at_most[m] <= 0.5 ? std::log(at_most[m])
                               : std::log1p(-at_least[m + 1]);
  };
  ScoreChances best{};
  best[0] = std::exp(count * log_at_most(0));
  for (int m = 1; m < scores; ++m) {
    const double ratio = at_most[m - 1] / at_most[m];  // F(m-1) / F(m)
    const double log_ratio = ratio < 0.5 ? std::log(ratio) : std::log1p(-offspring[m] / at_most[m]);
    best[m] = std::exp(count * log_at_most(m)) * -std::expm1(count * log_ratio);
  }
  return best;
}

}  // namespace

double keep_total(ChainVector& unreached, double before, double total) {
  double sum = 0;
  for (const double chance : unreached) sum += chance;
  if (!(total > 0.5 * before) || sum == 0) return sum;
  const double scale = total / sum;
  for (double& chance : unreached) chance *= scale;
  return total;
}

std::array<double, 29> offspring_score_chances(int matching, double q) {
  assert(matching >= 0 && matching <= phrase_length && q > 0 && q <= 1);
  const double hit = q / 27;  // a mutated position takes the target's symbol
  const ScoreChances kept = binomial(matching, 1 - 26 * hit, 26 * hit);
  const ScoreChances gained = binomial(phrase_length - matching, hit, 1 - hit);
  ScoreChances sum{};
  for (int k = 0; k <= matching; ++k)
    for (int g = 0; g <= phrase_length - matching; ++g) sum[k + g] += kept[k] * gained[g];
  return sum;
}

ScoreChain::ScoreChain(std::int32_t mutation_percent, std::int32_t offspring_count) {
  assert(mutation_percent >= 1 && mutation_percent <= 100 && offspring_count >= 1);
  const double q = 1.0 / (100 / mutation_percent);
  const ScoreChances first = binomial(phrase_length, 1.0 / 27, 26.0 / 27);
  for (int state = 0; state < chain_states; ++state) {
    start_[state] = first[state];
    const int parent = state;  // start_at_target is the parent score 28
    const ScoreChances best =
        best_of(offspring_score_chances(parent, q), static_cast<double>(offspring_count));
    for (int m = 1; m < phrase_length; ++m) step_[state][m] = best[m];
    // Every offspring scored 0: the parent stays. At the start the parent is
    // the target itself, which then ends the run.
    if (parent < phrase_length)
      step_[state][parent] += best[0];
    else
      reach_[state] += best[0];
    reach_[state] += best[phrase_length];
    keep_total(step_[state], 1.0, 1.0 - reach_[state]);
  }
}
