// The experiment engine on several threads and on the calling thread: rows
// that do not depend on the number of threads and reach the sink in run
// order, a bounded buffer behind a long run, progress, cancelling and a sink
// that ends the experiment.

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

// Keeps the rows, failing on any that come out of run order; can refuse
// more after a number of runs.
class CheckingSink : public RunSink {
 public:
  explicit CheckingSink(std::int64_t refuse_after = -1) : refuse_after_(refuse_after) {}
  bool take(std::int64_t first_run, std::span<const RunResult> results) override {
    EXPECT_EQ(first_run, static_cast<std::int64_t>(rows.size()) + 1) << "out of run order";
    rows.insert(rows.end(), results.begin(), results.end());
    return refuse_after_ < 0 || static_cast<std::int64_t>(rows.size()) < refuse_after_;
  }
  bool flush() override {
    ++flushes;
    return true;
  }
  std::vector<RunResult> rows;
  int flushes = 0;

 private:
  std::int64_t refuse_after_;
};

TEST(ExperimentThreads, rows_reach_the_sink_in_run_order_the_same_on_1_and_16_threads) {
  CheckingSink one, sixteen;
  {
    Experiment experiment(small_sweep(42), one, 1);
    EXPECT_EQ(experiment.wait().runs_taken, 9 * 150);
  }
  {
    Experiment experiment(small_sweep(42), sixteen, 16);
    const ExperimentEnd end = experiment.wait();
    EXPECT_EQ(end.runs_taken, 9 * 150);
    EXPECT_FALSE(end.cancelled);
  }
  ASSERT_EQ(one.rows.size(), 9u * 150u);
  EXPECT_EQ(one.rows, sixteen.rows);
  EXPECT_GE(sixteen.flushes, 1) << "the sink is told when it has caught up";
  EXPECT_NE(experiment_rows(small_sweep(43), 8), one.rows) << "the seed is used";
}

TEST(ExperimentThreads, a_runs_row_equals_the_same_run_computed_alone) {
  const ExperimentPlan plan = small_sweep(7);
  const std::vector<RunResult> rows = experiment_rows(plan, 8);
  for (const std::int64_t run : {1, 2, 150, 151, 677, 1350}) {
    EXPECT_EQ(run_alone(plan.settings_of_run(run), plan.seed, run), rows[run - 1]) << "run " << run;
  }
}

TEST(ExperimentThreads, the_tally_equals_the_tally_of_the_rows) {
  const ExperimentPlan plan = small_sweep(9);
  const std::vector<RunResult> rows = experiment_rows(plan, 4);
  const ExperimentResults results = run_experiment(plan, 8);
  EXPECT_EQ(results.runs_kept, plan.total_runs());
  for (std::size_t setting = 0; setting < plan.settings.size(); ++setting)
    EXPECT_EQ(results.tallies[setting], tally_of(std::span(rows).subspan(setting * 150, 150)))
        << "setting " << setting;
}

// Behind a run that does not end, the others may finish only as many runs
// as the buffer holds, instead of filling memory with the rest of a long
// experiment.
TEST(ExperimentThreads, threads_wait_behind_a_long_run_once_the_buffer_is_full) {
  ExperimentPlan long_head;
  long_head.settings.assign(10'001, {.max_generations = 1});
  long_head.settings[0] = endless;
  long_head.runs_per_setting = 1;
  CheckingSink sink;
  Experiment experiment(long_head, sink, 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(experiment.progress().done, 4 * 16 * 64) << "at most 16 takes of 64 runs a thread";
  EXPECT_TRUE(sink.rows.empty());
  EXPECT_FALSE(experiment.finished());
  experiment.cancel();
  EXPECT_TRUE(experiment.wait().cancelled);
}

TEST(ExperimentThreads, progress_rises_to_the_total) {
  CheckingSink sink;
  Experiment experiment(small_sweep(5), sink, 4);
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
  EXPECT_EQ(experiment.wait().runs_taken, 9 * 150);
}

TEST(ExperimentThreads, cancel_stops_runs_in_the_middle_of_a_generation) {
  ExperimentPlan plan;
  plan.settings = {endless};
  plan.runs_per_setting = 100;
  CheckingSink sink;
  Experiment experiment(plan, sink, 8);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(experiment.finished());
  experiment.cancel();
  const ExperimentEnd end = experiment.wait();
  EXPECT_TRUE(end.cancelled);
  EXPECT_EQ(end.runs_taken, 0);
  EXPECT_TRUE(sink.rows.empty());
}

// After a cancel the rows stop before the first run that was not done, so
// the long runs still going do not leave a sample biased to short ones.
TEST(ExperimentThreads, cancel_keeps_the_runs_before_the_first_one_not_done) {
  ExperimentPlan plan;
  plan.settings = {{.max_generations = 20}, endless};
  plan.runs_per_setting = 40;
  TallySink sink(plan);
  Experiment experiment(plan, sink, 8);
  while (experiment.progress().done < 40) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  experiment.cancel();
  const ExperimentResults results = sink.results(experiment.wait().cancelled);
  EXPECT_TRUE(results.cancelled);
  EXPECT_EQ(results.runs_kept, 40);
  ExperimentPlan first_setting = plan;
  first_setting.settings.resize(1);
  EXPECT_EQ(results.tallies[0], tally_of(experiment_rows(first_setting, 1)));
  EXPECT_EQ(results.tallies[1].runs(), 0);
}

TEST(ExperimentThreads, a_sink_that_refuses_ends_the_experiment) {
  ExperimentPlan plan = small_sweep(3);
  CheckingSink sink(100);
  Experiment experiment(plan, sink, 8);
  const ExperimentEnd end = experiment.wait();
  EXPECT_TRUE(end.cancelled);
  EXPECT_GE(end.runs_taken, 100);
  EXPECT_LT(end.runs_taken, plan.total_runs());
  EXPECT_EQ(end.runs_taken, static_cast<std::int64_t>(sink.rows.size()));
}

// What a web page does without threads: a slice of runs at each turn.
TEST(ExperimentOnTheCallingThread, runs_in_slices_to_the_same_rows) {
  const ExperimentPlan plan = small_sweep(42);
  CheckingSink sink;
  Experiment experiment(plan, sink, Experiment::calling_thread);
  EXPECT_EQ(experiment.progress().done, 0) << "nothing runs until asked";
  int slices = 0;
  while (!experiment.finished()) {
    const std::int64_t before = experiment.progress().done;
    experiment.run_some(100);
    EXPECT_LE(experiment.progress().done - before, 100 + 63) << "a slice ends with its take";
    ++slices;
  }
  EXPECT_GE(slices, 1350 / 163);
  EXPECT_FALSE(experiment.wait().cancelled);
  EXPECT_EQ(sink.rows, experiment_rows(plan, 8));
}

TEST(ExperimentThreads, an_experiment_can_stop_short_of_its_plan) {
  const ExperimentPlan plan = small_sweep(42);
  CheckingSink sink;
  Experiment experiment(plan, sink, 8, 333);
  EXPECT_EQ(experiment.progress().total, 333);
  EXPECT_FALSE(experiment.wait().cancelled);
  const std::vector<RunResult> all = experiment_rows(plan, 8);
  EXPECT_EQ(sink.rows, std::vector<RunResult>(all.begin(), all.begin() + 333));
}

TEST(ExperimentThreads, destroying_a_running_experiment_stops_its_threads) {
  ExperimentPlan plan;
  plan.settings = {endless};
  plan.runs_per_setting = 16;
  CheckingSink sink;
  { Experiment experiment(plan, sink, 4); }
  SUCCEED() << "the destructor returned";
}

}  // namespace
