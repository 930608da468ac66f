// Whole runs of the experiments follow the simulation's own law: the same
// ending rule as do_run, and, at the defaults, the same distribution of the
// generations a run needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "evolution/evolution.h"
#include "experiment/experiment.h"
#include "experiment/whole_run.h"
#include "tests/case_name.h"
#include "tests/recording_main_view.h"

namespace {

struct LawCase {
  const char* name;
  RunSettings settings;
};

void PrintTo(const LawCase& c, std::ostream* os) {
  *os << c.name << ": " << c.settings.mutation_percent << " %, " << c.settings.offspring_count
      << " offspring, limit " << c.settings.max_generations;
}

class RunEnding : public ::testing::TestWithParam<LawCase> {};

TEST_P(RunEnding, is_the_target_or_the_limit_after_at_least_one_generation) {
  const RunSettings& settings = GetParam().settings;
  bool some_reached = false;
  for (std::int64_t run = 1; run <= 200; ++run) {
    const RunResult outcome = run_alone(settings, 20261218, run);
    ASSERT_GE(outcome.generations, 1) << "run " << run;
    ASSERT_LE(outcome.generations, settings.max_generations) << "run " << run;
    if (!outcome.reached_target) {
      ASSERT_EQ(outcome.generations, settings.max_generations) << "run " << run;
    }
    some_reached |= outcome.reached_target;
  }
  EXPECT_EQ(some_reached, settings.max_generations >= 40) << "fast settings reach the phrase";
}

INSTANTIATE_TEST_SUITE_P(Settings, RunEnding,
                         ::testing::Values(LawCase{"one_generation", {5, 100, 1}},
                                           LawCase{"random_phrases_each_generation", {100, 1, 30}},
                                           LawCase{"one_in_100_with_many_offspring", {1, 1000, 60}},
                                           LawCase{"defaults", {5, 100, 100}}),
                         case_name);

// Generations of whole runs of the simulation itself at its default fields,
// prepared as the Run button prepares them, on a fixed reseed.
std::vector<std::int32_t> do_run_generations(int runs, std::uint64_t seed) {
  RecordingMainView view;
  install_main_view(&view);
  run_state = RunState{};
  use_fixed_reseed(seed);
  std::vector<std::int32_t> generations;
  for (int i = 0; i < runs; ++i) {
    set_random_start();
    initialize_run();
    do_run();
    generations.push_back(run_state.generation);
  }
  install_main_view(nullptr);
  return generations;
}

std::vector<std::int32_t> experiment_generations(const RunSettings& settings, int runs,
                                                 std::uint64_t seed) {
  ExperimentPlan plan;
  plan.settings = {settings};
  plan.runs_per_setting = runs;
  plan.seed = seed;
  std::vector<std::int32_t> generations;
  for (const RunResult& outcome : experiment_rows(plan, 1))
    generations.push_back(outcome.generations);
  return generations;
}

// The two-sample Kolmogorov-Smirnov statistic: the largest distance between
// the two empirical distribution functions, taken after each distinct value.
double ks_distance(std::vector<std::int32_t> a, std::vector<std::int32_t> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::size_t i = 0, j = 0;
  double largest = 0;
  while (i < a.size() && j < b.size()) {
    const std::int32_t value = std::min(a[i], b[j]);
    while (i < a.size() && a[i] == value) ++i;
    while (j < b.size() && b[j] == value) ++j;
    largest = std::max(
        largest, std::abs(static_cast<double>(i) / a.size() - static_cast<double>(j) / b.size()));
  }
  return largest;
}

// The distance that two samples of n runs each from one law exceed with
// probability at most 0.001: c(0.001) sqrt(2 / n) with c = sqrt(-ln(0.0005) / 2)
// = 1.949. The bound is asymptotic and, for integer values, conservative.
double ks_limit(std::size_t n) {
  return std::sqrt(-std::log(0.0005) / 2) * std::sqrt(2.0 / static_cast<double>(n));
}

constexpr int sample_runs = 5000;

// With 5,000 runs a side, laws a distance of 0.05 or more apart are told
// apart; the settings next to the defaults where the law changes that much
// (6 % instead of 5 %, a divisor of 16 instead of 20) must be.
TEST(RunLaw, generations_at_the_defaults_match_those_of_do_run_and_no_other) {
  const std::vector<std::int32_t> simulation = do_run_generations(sample_runs, 1111);
  const std::vector<std::int32_t> experiment = experiment_generations({}, sample_runs, 2222);
  EXPECT_LT(ks_distance(simulation, experiment), ks_limit(sample_runs));
  const std::vector<std::int32_t> six_percent =
      experiment_generations({.mutation_percent = 6}, sample_runs, 2222);
  EXPECT_GT(ks_distance(simulation, six_percent), ks_limit(sample_runs));
}

TEST(KsDistance, is_the_largest_gap_between_the_distribution_functions) {
  EXPECT_DOUBLE_EQ(ks_distance({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
  EXPECT_DOUBLE_EQ(ks_distance({1, 1, 2, 2}, {2, 2, 2, 2}), 0.5);
  EXPECT_DOUBLE_EQ(ks_distance({1, 2}, {3, 4}), 1);
}

}  // namespace
