/*
 * Computes from a score chain how many generations runs need. expected_generations handles the
 * case without a limit by elimination and back-substitution. ExactLaw prepares stretches of 1, 2,
 * 4, ... generations at construction and walks them once to the limit for its totals; later
 * questions combine the same stretches without changing them. summarise_law draws both kinds of
 * result from one chain.
 */
#include "experiment/exact_law.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace {

double dot(const ChainVector& a, const ChainVector& b) {
  double sum = 0;
  for (int i = 0; i < chain_states; ++i) sum += a[i] * b[i];
  return sum;
}

// a b, a a row.
ChainVector times(const ChainVector& a, const ChainMatrix& b) {
  ChainVector product{};
  for (int i = 0; i < chain_states; ++i)
    for (int j = 0; j < chain_states; ++j) product[j] += a[i] * b[i][j];
  return product;
}

// a b, b a column.
ChainVector times(const ChainMatrix& a, const ChainVector& b) {
  ChainVector product{};
  for (int i = 0; i < chain_states; ++i) product[i] = dot(a[i], b);
  return product;
}

ChainMatrix times(const ChainMatrix& a, const ChainMatrix& b) {
  ChainMatrix product{};
  for (int i = 0; i < chain_states; ++i) product[i] = times(a[i], b);
  return product;
}

}  // namespace

// h_i = 1 + sum_j step_ij h_j, written as leave_i h_i = time_i + sum_{j != i}
// step_ij h_j with leave_i = reach_i + sum_{j != i} step_ij. Eliminating state
// k folds its moves into every other state's: a move i -> k becomes moves
// i -> j with chance step_ik step_kj / leave_k, and so on, and every quantity
// stays a sum of positive terms.
double expected_generations(const ScoreChain& chain) {
  ChainMatrix step = chain.step();
  ChainVector reach = chain.reach();
  ChainVector time;
  time.fill(1.0);
  ChainVector leave{};
  constexpr int last = chain_states - 1;
  // Each pass changes only the rows after k, so row k keeps the values that the back-substitution
  // below needs.
  for (int k = 0; k < last; ++k) {
    leave[k] = reach[k];
    for (int j = k + 1; j < chain_states; ++j) leave[k] += step[k][j];
    for (int i = k + 1; i < chain_states; ++i) {
      const double via = step[i][k] / leave[k];
      if (via == 0) continue;
      // The detour i -> k -> i is left out: it only returns to i, and leave counts moves away from
      // a state.
      for (int j = k + 1; j < chain_states; ++j)
        if (j != i) step[i][j] += via * step[k][j];
      reach[i] += via * reach[k];
      time[i] += via * time[k];
    }
  }
  ChainVector generations{};
  // With every other state folded away, the last one can leave only by reaching the target, so
  // reach[last] is its whole chance of leaving.
  generations[last] = time[last] / reach[last];
  // Runs backwards because state k's equation uses the results of the states after it.
  for (int k = last - 1; k >= 0; --k) {
    double sum = time[k];
    for (int j = k + 1; j < chain_states; ++j) sum += step[k][j] * generations[j];
    // With time 1, no chance of reaching directly and a 0.5 chance of moving to a state that needs
    // 4 generations, this gives (1 + 0.5 * 4) / 0.5 = 6.
    generations[k] = sum / leave[k];
  }
  return dot(chain.start(), generations);
}

ExactLaw::ExactLaw(const RunSettings& settings)
    : ExactLaw(ScoreChain(settings.mutation_percent, settings.offspring_count),
               settings.max_generations) {}

ExactLaw::ExactLaw(const ScoreChain& chain, std::int32_t max_generations)
    : max_generations_(max_generations), start_(chain.start()) {
  assert(max_generations >= 1);
  // A single generation has only place 0 within its stretch, so weighted starts at zero.
  Stretch stretch{.power = chain.step(), .reach = chain.reach(), .weighted = {}};
  // A limit of 100 has bit width 7, which gives stretches of 1 to 64 generations, enough to
  // compose any length up to 100.
  const int stretches = std::bit_width(static_cast<std::uint32_t>(max_generations));
  for (int k = 0; k < stretches; ++k) {
    stretches_.push_back(stretch);
    // The second half of 2^(k+1) generations is the first half begun 2^k
    // generations on.
    const ChainVector later_reach = times(stretch.power, stretch.reach);
    // Both products need the values of the first half, so they are formed before the loop below
    // changes reach and weighted in place.
    const ChainVector later_weighted = times(stretch.power, stretch.weighted);
    const auto half = static_cast<double>(std::int64_t{1} << k);
    for (int i = 0; i < chain_states; ++i) {
      // Place m of the second half is place half + m of the whole, which adds half times the
      // chance of reaching there.
      stretch.weighted[i] += later_weighted[i] + half * later_reach[i];
      stretch.reach[i] += later_reach[i];
    }
    if (k + 1 < stretches) {
      // reach already covers the doubled stretch here, so 1 - reach[i] is the chance of still
      // being short of the target after it, the total that row i of the squared power should have.
      stretch.power = times(stretch.power, stretch.power);
      for (int i = 0; i < chain_states; ++i)
        keep_total(stretch.power[i], 1.0, 1.0 - stretch.reach[i]);
    }
  }
  const Walk walk = walk_to(max_generations);
  reached_ = walk.reached;
  weighted_ = walk.weighted;
  stopped_ = walk.left;
}

void ExactLaw::cross(Walk& walk, int k) const {
  const Stretch& stretch = stretches_[static_cast<std::size_t>(k)];
  // This and the weighted sum need the chances as they stood before the stretch, so unreached is
  // advanced only after both.
  const double reached = dot(walk.unreached, stretch.reach);
  walk.reached += reached;
  // Places within a stretch count from 0 but generations from 1: after 8 generations, place 0 is
  // generation 9, hence done + 1.
  walk.weighted +=
      dot(walk.unreached, stretch.weighted) + static_cast<double>(walk.done + 1) * reached;
  walk.unreached = times(walk.unreached, stretch.power);
  walk.left = keep_total(walk.unreached, walk.left, walk.left - reached);
  walk.done += std::int64_t{1} << k;
}

// Crosses one stretch for each binary 1 in generations: 13 is crossed as 8, 4 and 1. Zero crosses
// nothing and returns the start.
ExactLaw::Walk ExactLaw::walk_to(std::int64_t generations) const {
  assert(generations >= 0 && generations <= max_generations_);
  Walk walk{.unreached = start_, .left = 1.0};
  for (int k = static_cast<int>(stretches_.size()) - 1; k >= 0; --k)
    if (generations & (std::int64_t{1} << k)) cross(walk, k);
  return walk;
}

double ExactLaw::reached_within(std::int64_t first, std::int64_t last) const {
  assert(first >= 1 && last <= max_generations_);
  if (last < first) return 0;
  const Walk before = walk_to(first - 1);
  // Continues from the chances left before first, with reached back at 0. Subtracting two
  // cumulative chances instead could lose a small result to rounding.
  Walk within{.unreached = before.unreached, .left = before.left};
  const std::int64_t length = last - first + 1;
  for (int k = static_cast<int>(stretches_.size()) - 1; k >= 0; --k)
    if (length & (std::int64_t{1} << k)) cross(within, k);
  return within.reached;
}

// Crosses the longest stretches that keep the chance of reaching below the
// quantile's, from the longest down: the generation after them is the first
// at which it is met.
std::int32_t ExactLaw::quantile_reached(double p) const {
  assert(p >= 0 && p <= 1);
  const double wanted = p * reached_;
  Walk walk{.unreached = start_, .left = 1.0};
  // With a limit of 5 and the quantile first met at generation 4, the stretch of 4 is refused
  // because it would meet it, those of 2 and 1 are crossed, and done + 1 gives 4.
  for (int k = static_cast<int>(stretches_.size()) - 1; k >= 0; --k) {
    const std::int64_t length = std::int64_t{1} << k;
    if (walk.done + length > max_generations_) continue;
    if (walk.reached + dot(walk.unreached, stretches_[static_cast<std::size_t>(k)].reach) < wanted)
      cross(walk, k);
  }
  // At p = 1, rounding could let the walk cross all generations up to the limit; the cap keeps the
  // answer from passing it.
  return static_cast<std::int32_t>(std::min<std::int64_t>(walk.done + 1, max_generations_));
}

LawSummary summarise_law(const RunSettings& settings) {
  const ScoreChain chain(settings.mutation_percent, settings.offspring_count);
  const ExactLaw law(chain, settings.max_generations);
  return {.reached_share = law.reached_share(),
          .stopped_share = law.stopped_share(),
          .mean = law.mean_reached(),
          .median = static_cast<double>(law.quantile_reached(0.5)),
          .percentile_10 = static_cast<double>(law.quantile_reached(0.1)),
          .percentile_90 = static_cast<double>(law.quantile_reached(0.9)),
          .expected_generations = expected_generations(chain)};
}
