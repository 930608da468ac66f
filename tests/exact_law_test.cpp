// The exact law of a run: against closed forms, against itself computed two
// ways, and against generations and whole runs sampled from the breeding
// kernel with fixed seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "evolution/breeding.h"
#include "experiment/blind_chance.h"
#include "experiment/exact_law.h"
#include "experiment/law_rows.h"
#include "experiment/whole_run.h"
#include "tests/case_name.h"

namespace {

// Pearson's statistic of counts against the chances of their categories,
// after merging neighbouring categories until each expects at least 5.
struct ChiSquared {
  double statistic = 0;
  int degrees = 0;
};

ChiSquared chi_squared(const std::vector<double>& chances, const std::vector<std::int64_t>& counts,
                       std::int64_t samples) {
  std::vector<double> expected(1, 0.0);
  std::vector<double> observed(1, 0.0);
  for (std::size_t i = 0; i < chances.size(); ++i) {
    if (expected.back() >= 5) {
      expected.push_back(0);
      observed.push_back(0);
    }
    expected.back() += chances[i] * static_cast<double>(samples);
    observed.back() += static_cast<double>(counts[i]);
  }
  if (expected.size() > 1 && expected.back() < 5) {  // the last merges backwards
    expected[expected.size() - 2] += expected.back();
    observed[observed.size() - 2] += observed.back();
    expected.pop_back();
    observed.pop_back();
  }
  ChiSquared result{.statistic = 0, .degrees = static_cast<int>(expected.size()) - 1};
  for (std::size_t i = 0; i < expected.size(); ++i)
    result.statistic += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
  return result;
}

// The value a chi-squared statistic of these degrees exceeds with chance
// 10^-6 when the counts follow the chances (Wilson and Hilferty's cube-root
// normal approximation, z = 4.753): a correct law fails a fixed seed's sample
// about once in a million seeds.
double chi_squared_bound(int degrees) {
  const double k = degrees;
  const double z = 4.753;
  return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

// a and b agree to a relative 10^-12, or both lie below the smallest normal
// double, where a chance keeps fewer digits.
::testing::AssertionResult agree(double a, double b) {
  if (std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)) + 1e-300)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " differ by " << a - b;
}

// The next percentage up with another divisor, or down from those of
// divisor 1.
std::int32_t neighbour_percent(std::int32_t percent) {
  if (100 / percent == 1) return 50;
  std::int32_t neighbour = percent + 1;
  while (100 / neighbour == 100 / percent) ++neighbour;
  return neighbour;
}

// The target with its first 28 - matching positions changed.
Phrase parent_matching(int matching) {
  Phrase parent = target_phrase;
  for (int i = 0; i < phrase_length - matching; ++i) parent[i] = parent[i] == u'A' ? u'B' : u'A';
  return parent;
}

struct GenerationCase {
  const char* name;
  std::int32_t mutation_percent;
  std::int32_t offspring;
  int parent_score;  // 28: the start that already is the target
};

void PrintTo(const GenerationCase& c, std::ostream* os) {
  *os << c.name << ": " << c.mutation_percent << " %, " << c.offspring << " offspring, parent "
      << c.parent_score;
}

class OneGeneration : public ::testing::TestWithParam<GenerationCase> {};

// The chain's row of the parent's score against the chosen phrases' scores of
// generations bred by the kernel; the same counts against the row of the
// neighbouring percentage with another divisor must fail, so the sample
// tells such laws apart.
TEST_P(OneGeneration, moves_the_score_as_the_chain_says) {
  const GenerationCase& c = GetParam();
  const Phrase parent = parent_matching(c.parent_score);
  const MutationLaw law = MutationLaw::for_percent(c.mutation_percent);
  Generator generator(20261218, static_cast<std::uint64_t>(c.parent_score));
  constexpr std::int64_t generations = 20000;
  std::vector<std::int64_t> counts(phrase_length + 1, 0);
  for (std::int64_t g = 0; g < generations; ++g) {
    std::int32_t child = 0;
    ++counts[static_cast<std::size_t>(
        get_fitness_value(breed_generation(parent, c.offspring, law, generator, child)))];
  }
  const auto row_of = [&](std::int32_t percent) {
    const ScoreChain chain(percent, c.offspring);
    std::vector<double> row(chain.step()[c.parent_score].begin(),
                            chain.step()[c.parent_score].end() - 1);
    row.push_back(chain.reach()[c.parent_score]);
    return row;
  };
  const ChiSquared own = chi_squared(row_of(c.mutation_percent), counts, generations);
  EXPECT_LT(own.statistic, chi_squared_bound(own.degrees)) << own.degrees << " degrees";
  const std::int32_t neighbour = neighbour_percent(c.mutation_percent);
  const ChiSquared other = chi_squared(row_of(neighbour), counts, generations);
  EXPECT_GT(other.statistic, chi_squared_bound(other.degrees)) << "against " << neighbour << " %";
}

// Parents at 30 % and 40 % tell q = 1/d from q = percent / 100. At 60 % and
// 100 % every offspring is a random phrase and two or three of them all score
// 0 with a chance of 4 to 12 %, which leaves the parent: a start at the
// target then ends the run, else the generation moves away from it.
INSTANTIATE_TEST_SUITE_P(
    Parents, OneGeneration,
    ::testing::Values(GenerationCase{"defaults_from_score_10", 5, 100, 10},
                      GenerationCase{"one_offspring_near_the_target", 1, 1, 27},
                      GenerationCase{"divisor_3_with_two_offspring", 30, 2, 3},
                      GenerationCase{"divisor_2_with_two_offspring", 40, 2, 5},
                      GenerationCase{"two_random_offspring", 60, 2, 5},
                      GenerationCase{"many_offspring_at_divisor_8", 12, 1000, 20},
                      GenerationCase{"start_at_the_target", 20, 3, 28},
                      GenerationCase{"start_at_the_target_with_random_offspring", 100, 3, 28}),
    case_name);

struct RunsCase {
  const char* name;
  RunSettings settings;
  std::int64_t runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) {
  *os << c.name << ": " << c.settings.mutation_percent << " %, " << c.settings.offspring_count
      << " offspring, limit " << c.settings.max_generations;
}

// The chances of reaching the target at generations 1 to the limit, then of
// stopping at it.
std::vector<double> law_categories(const RunSettings& settings) {
  const ExactLaw law(settings);
  std::vector<double> chances;
  for (std::int64_t g = 1; g <= settings.max_generations; ++g)
    chances.push_back(law.reached_within(g, g));
  chances.push_back(law.stopped_share());
  return chances;
}

class SampledRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(SampledRuns, need_the_generations_the_law_gives) {
  const RunsCase& c = GetParam();
  const std::int32_t limit = c.settings.max_generations;
  std::vector<std::int64_t> counts(static_cast<std::size_t>(limit) + 1, 0);
  const MutationLaw mutation_law = MutationLaw::for_percent(c.settings.mutation_percent);
  const std::atomic<bool> never{false};
  for (std::int64_t run = 1; run <= c.runs; ++run) {
    Generator generator = generator_for_run(777, run);
    const RunResult result = run_whole(c.settings, mutation_law, generator, never);
    ++counts[result.reached_target ? static_cast<std::size_t>(result.generations - 1)
                                   : static_cast<std::size_t>(limit)];
  }
  const ChiSquared own = chi_squared(law_categories(c.settings), counts, c.runs);
  EXPECT_LT(own.statistic, chi_squared_bound(own.degrees)) << own.degrees << " degrees";
  RunSettings neighbour = c.settings;
  neighbour.mutation_percent = neighbour_percent(c.settings.mutation_percent);
  const ChiSquared other = chi_squared(law_categories(neighbour), counts, c.runs);
  EXPECT_GT(other.statistic, chi_squared_bound(other.degrees))
      << "against " << neighbour.mutation_percent << " %";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SampledRuns,
    ::testing::Values(RunsCase{"defaults", {5, 100, 100}, 3000},
                      RunsCase{"divisor_8", {12, 200, 200}, 1000},
                      RunsCase{"divisor_14_with_a_fifth_stopped", {7, 50, 200}, 2000},
                      RunsCase{"one_in_100_with_many_offspring", {1, 2000, 40}, 300}),
    case_name);

// At 100 % every offspring is a random phrase whatever its parent, so from
// any score below 28 a generation reaches the target with chance
// rho = 1 - (1 - 27^-28)^N. A start at the target is reached at generation 1
// also when every offspring scores 0 (chance z^N, z = (26/27)^28), else it
// moves on like any other.
struct ClosedFormCase {
  const char* name;
  std::int32_t offspring;
  std::int32_t limit;
};

class AtEveryPosition : public ::testing::TestWithParam<ClosedFormCase> {};

TEST_P(AtEveryPosition, the_law_has_its_closed_form) {
  const ClosedFormCase& c = GetParam();
  const double target = 1 / blind_chance_strings;
  const double n = c.offspring;
  const double rho = -std::expm1(n * std::log1p(-target));
  const double all_zero = std::exp(n * 28 * std::log(26.0 / 27));
  const auto reached_within = [&](double g) { return -std::expm1(g * std::log1p(-rho)); };
  const double reached =
      (1 - target) * reached_within(c.limit) +
      target * (rho + all_zero + (1 - rho - all_zero) * reached_within(c.limit - 1));
  const double expected = (1 - target) / rho + target * (1 + (1 - rho - all_zero) / rho);

  const ExactLaw law(
      {.mutation_percent = 100, .offspring_count = c.offspring, .max_generations = c.limit});
  EXPECT_NEAR(law.reached_share() / reached, 1, 1e-13);
  EXPECT_NEAR(law.stopped_share() / (1 - reached), 1, 1e-13);
  EXPECT_NEAR(expected_generations(ScoreChain(100, c.offspring)) / expected, 1, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(
    Offspring, AtEveryPosition,
    ::testing::Values(ClosedFormCase{"one_offspring_one_generation", 1, 1},
                      ClosedFormCase{"one_offspring_the_highest_limit", 1, 2147483647},
                      ClosedFormCase{"a_thousand_offspring", 1000, 1000},
                      ClosedFormCase{"the_most_offspring", 2147483647, 2147483647}),
    case_name);

TEST(ExpectedGenerations, of_one_offspring_at_every_position_are_27_to_the_28) {
  EXPECT_NEAR(expected_generations(ScoreChain(100, 1)) / 1.1972515182562019788602740026717e40, 1,
              1e-13);
}

struct LawCase {
  const char* name;
  RunSettings settings;
};

void PrintTo(const LawCase& c, std::ostream* os) {
  *os << c.name << ": " << c.settings.mutation_percent << " %, " << c.settings.offspring_count
      << " offspring, limit " << c.settings.max_generations;
}

class LawOfSettings : public ::testing::TestWithParam<LawCase> {};

// Two computations: one generation after another, and stretches of squared
// steps.
TEST_P(LawOfSettings, by_generation_agrees_with_stretches_and_sums_to_1_with_the_stopped_share) {
  const RunSettings& settings = GetParam().settings;
  const ScoreChain chain(settings.mutation_percent, settings.offspring_count);
  const ExactLaw law(chain, settings.max_generations);
  LawRows rows(chain);
  double sum = 0;
  for (std::int64_t g = 1; g <= settings.max_generations; ++g) {
    const LawRow row = rows.next();
    ASSERT_EQ(row.generation, g);
    sum += row.probability;
    ASSERT_TRUE(agree(law.reached_within(g, g), row.probability)) << "generation " << g;
    ASSERT_TRUE(agree(law.reached_by(g), row.cumulative)) << "generation " << g;
  }
  EXPECT_NEAR(sum + law.stopped_share(), 1, 1e-14);
  EXPECT_NEAR(law.reached_share() + law.stopped_share(), 1, 1e-14);
}

// The p-quantile is the first generation by which a share p of the runs that
// reach the target have reached it; the mean weighs each generation by its
// chance.
TEST_P(LawOfSettings, statistics_of_the_runs_that_reach_the_target_follow_the_chances) {
  const RunSettings& settings = GetParam().settings;
  const ExactLaw law(settings);
  const double reached = law.reached_share();
  for (const double p : {0.1, 0.5, 0.9}) {
    const std::int32_t g = law.quantile_reached(p);
    EXPECT_GE(law.reached_by(g), p * reached) << p;
    EXPECT_LT(law.reached_by(g - 1), p * reached) << p;
  }
  double weighted = 0;
  for (std::int64_t g = 1; g <= settings.max_generations; ++g)
    weighted += static_cast<double>(g) * law.reached_within(g, g);
  EXPECT_NEAR(law.mean_reached() / (weighted / reached), 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LawOfSettings,
    ::testing::Values(LawCase{"defaults", {5, 100, 100}}, LawCase{"one_generation", {5, 100, 1}},
                      LawCase{"one_offspring_at_every_position", {100, 1, 1000}},
                      LawCase{"one_offspring_at_one_in_100", {1, 1, 1000}},
                      LawCase{"many_offspring_at_one_in_100", {1, 10000, 300}},
                      LawCase{"many_offspring_at_divisor_2", {50, 10000, 1000}},
                      LawCase{"the_most_offspring", {100, 2147483647, 10}}),
    case_name);

// With a limit that no run meets, the mean of the runs that reach the target
// is the mean first-passage time, which is solved another way.
TEST(ExpectedGenerations, are_the_mean_of_runs_with_a_limit_none_meets) {
  for (const RunSettings settings :
       {RunSettings{5, 100, 2147483647}, RunSettings{1, 10000, 2147483647},
        RunSettings{12, 200, 2147483647}}) {
    const ExactLaw law(settings);
    ASSERT_EQ(law.stopped_share(), 0);
    EXPECT_NEAR(law.mean_reached() / expected_generations(ScoreChain(settings.mutation_percent,
                                                                     settings.offspring_count)),
                1, 1e-12)
        << settings.mutation_percent << " %, " << settings.offspring_count << " offspring";
  }
}

}  // namespace
