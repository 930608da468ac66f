// The rows of an experiment: fixed for a seed and settings, different for
// every seed, and written as CSV in run order.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment/whole_run.h"

namespace {

ExperimentPlan golden_plan() {
  ExperimentPlan plan;
  plan.settings = sweep_settings({.offspring_count = 120, .max_generations = 80},
                                 SweepRange{.from = 3, .to = 7, .step = 4}, std::nullopt);
  plan.runs_per_setting = 5;
  plan.seed = 20261218;
  return plan;
}

// Any change to the draws, the breeding or the ending rule changes these.
constexpr std::string_view golden_rows =
    "run,mutation_percent,offspring,max_generations,generations,reached_target\n"
    "1,3,120,80,58,1\n"
    "2,3,120,80,67,1\n"
    "3,3,120,80,80,0\n"
    "4,3,120,80,53,1\n"
    "5,3,120,80,80,0\n"
    "6,7,120,80,77,1\n"
    "7,7,120,80,57,1\n"
    "8,7,120,80,50,1\n"
    "9,7,120,80,80,0\n"
    "10,7,120,80,80,0\n";

std::string csv_of(const ExperimentPlan& plan, int threads) {
  std::string text;
  CsvSink sink(plan, [&text](std::string_view part) {
    text += part;
    return true;
  });
  Experiment experiment(plan, sink, threads);
  experiment.wait();
  return text;
}

TEST(Rows, of_a_fixed_seed_and_settings_are_the_golden_ones_on_any_number_of_threads) {
  EXPECT_EQ(csv_of(golden_plan(), 1), golden_rows);
  EXPECT_EQ(csv_of(golden_plan(), 7), golden_rows);
}

// Derived naively, seed s + 1 would repeat the runs of seed s one run later.
TEST(Rows, of_neighbouring_seeds_share_no_run) {
  constexpr std::int64_t runs = 2000;
  std::set<Phrase> starts;
  for (const std::uint64_t seed : {41u, 42u}) {
    for (std::int64_t run = 1; run <= runs; ++run) {
      Generator generator = generator_for_run(seed, run);
      starts.insert(random_phrase(generator));
    }
  }
  EXPECT_EQ(starts.size(), 2u * runs) << "every run of both seeds starts from a phrase of its own";
}

TEST(Csv, goes_out_in_pieces_of_whole_lines_and_stops_at_a_failed_write) {
  ExperimentPlan plan = golden_plan();
  plan.settings.front().max_generations = 1;
  plan.runs_per_setting = 20'000;
  std::vector<std::size_t> pieces;
  std::string text;
  CsvSink sink(plan, [&](std::string_view part) {
    pieces.push_back(part.size());
    text += part;
    EXPECT_EQ(part.back(), '\n');
    return pieces.size() < 3;
  });
  Experiment experiment(plan, sink, 4);
  const ExperimentEnd end = experiment.wait();
  EXPECT_TRUE(end.cancelled) << "the third write failed";
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_LE(pieces[0], 65536u + 64u) << "at most a buffer's worth at once";
  EXPECT_EQ(text.substr(0, text.find('\n')), csv_header);
  EXPECT_LT(end.runs_taken, plan.total_runs());
}

}  // namespace
