// The experiment engine on several threads: results that do not depend on
// the number of threads, runs that can be repeated alone, progress and
// cancelling.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "experiment/experiment.h"
#include "experiment/whole_run.h"

namespace {

// A small sweep whose runs differ widely in length, so that threads finish
// them out of order.
ExperimentPlan small_sweep(std::uint64_t seed) {
  ExperimentPlan plan;
  plan.settings =
      sweep_settings({.max_generations = 60}, SweepRange{.from = 2, .to = 12, .step = 5},
                     SweepRange{.from = 5, .to = 105, .step = 50});
  plan.runs_per_setting = 150;
  plan.seed = seed;
  return plan;
}

// Settings whose runs never end by themselves: one generation breeds more
// offspring than a test could wait for.
constexpr RunSettings endless{
    .mutation_percent = 5, .offspring_count = 2147483647, .max_generations = 2147483647};

TEST(ExperimentThreads, same_seed_gives_the_same_rows_on_1_and_8_threads) {
  const ExperimentResults one = run_experiment(small_sweep(42), 1);
  const ExperimentResults eight = run_experiment(small_sweep(42), 8);
  ASSERT_EQ(one.outcomes.size(), 9u * 150u);
  EXPECT_FALSE(one.cancelled);
  EXPECT_EQ(one.outcomes, eight.outcomes);
  EXPECT_NE(run_experiment(small_sweep(43), 8).outcomes, one.outcomes) << "the seed is used";
}

TEST(ExperimentThreads, a_runs_row_equals_the_same_run_computed_alone) {
  const ExperimentPlan plan = small_sweep(7);
  const ExperimentResults results = run_experiment(plan, 8);
  for (const std::int64_t run : {1, 2, 150, 151, 677, 1350}) {
    EXPECT_EQ(run_alone(plan.settings_of_run(run), plan.seed, run), results.outcomes[run - 1])
        << "run " << run;
  }
}

TEST(ExperimentThreads, progress_rises_to_the_total) {
  Experiment experiment(small_sweep(5), 4);
  std::int64_t last = 0;
  while (!experiment.finished()) {
    const Progress progress = experiment.progress();
    ASSERT_GE(progress.done, last);
    ASSERT_LE(progress.done, progress.total);
    last = progress.done;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(experiment.progress().done, 9 * 150);
  EXPECT_EQ(experiment.progress().total, 9 * 150);
  EXPECT_EQ(experiment.wait().outcomes.size(), 9u * 150u);
}

TEST(ExperimentThreads, cancel_stops_runs_in_the_middle_of_a_generation) {
  ExperimentPlan plan;
  plan.settings = {endless};
  plan.runs_per_setting = 100;
  Experiment experiment(plan, 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(experiment.finished());
  experiment.cancel();
  const ExperimentResults results = experiment.wait();
  EXPECT_TRUE(results.cancelled);
  EXPECT_TRUE(results.outcomes.empty());
}

// After a cancel the rows stop before the first run that was not done, so
// the long runs still going do not leave a sample biased to short ones.
TEST(ExperimentThreads, cancel_keeps_the_runs_before_the_first_one_not_done) {
  ExperimentPlan plan;
  plan.settings = {{.max_generations = 20}, endless};
  plan.runs_per_setting = 40;
  Experiment experiment(plan, 8);
  while (experiment.progress().done < 40) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  experiment.cancel();
  const ExperimentResults results = experiment.wait();
  EXPECT_TRUE(results.cancelled);
  ASSERT_EQ(results.outcomes.size(), 40u);
  EXPECT_EQ(results.outcomes[39], run_alone(plan.settings[0], plan.seed, 40));
}

TEST(ExperimentThreads, destroying_a_running_experiment_stops_its_threads) {
  ExperimentPlan plan;
  plan.settings = {endless};
  plan.runs_per_setting = 16;
  { Experiment experiment(plan, 4); }
  SUCCEED() << "the destructor returned";
}

}  // namespace
