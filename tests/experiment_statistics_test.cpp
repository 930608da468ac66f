// The experiment's statistics, rows and settings: summaries, percentiles,
// histogram bins, CSV text, sweeps and the settings read from field texts.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "evolution/text.h"
#include "experiment/csv.h"
#include "experiment/statistics.h"
#include "experiment/time_left.h"
#include "tests/case_name.h"

namespace {

std::vector<RunResult> outcomes_of(const std::vector<std::int32_t>& generations,
                                   std::int32_t limit) {
  std::vector<RunResult> outcomes;
  for (const std::int32_t g : generations) outcomes.push_back({g, g < limit});
  return outcomes;
}

TEST(Quantile, interpolates_between_neighbouring_ranks_of_values_in_any_order) {
  std::vector<std::int32_t> four = {30, 10, 40, 20};
  EXPECT_DOUBLE_EQ(quantile(four, 0.0), 10);
  EXPECT_DOUBLE_EQ(quantile(four, 0.5), 25);
  EXPECT_DOUBLE_EQ(quantile(four, 0.1), 13);  // rank 0.3
  EXPECT_DOUBLE_EQ(quantile(four, 0.9), 37);  // rank 2.7
  EXPECT_DOUBLE_EQ(quantile(four, 1.0), 40);
  std::vector<std::int32_t> ties = {5, 9, 5, 5, 1};
  EXPECT_DOUBLE_EQ(quantile(ties, 0.75), 5);   // rank 3 of 1, 5, 5, 5, 9
  EXPECT_DOUBLE_EQ(quantile(ties, 0.875), 7);  // rank 3.5
  std::vector<std::int32_t> one = {7};
  EXPECT_DOUBLE_EQ(quantile(one, 0.9), 7);
}

TEST(Summary, of_runs_in_any_order_counts_the_limit_as_generations) {
  // Eleven runs with a limit of 100; two stopped at it.
  const Summary summary =
      summarise(outcomes_of({100, 40, 60, 50, 100, 30, 70, 45, 55, 65, 35}, 100));
  EXPECT_EQ(summary.runs, 11);
  EXPECT_EQ(summary.reached_target, 9);
  EXPECT_NEAR(summary.reached_share(), 9.0 / 11.0, 1e-12);
  EXPECT_NEAR(summary.mean, 650.0 / 11.0, 1e-12);
  EXPECT_DOUBLE_EQ(summary.median, 55);
  EXPECT_DOUBLE_EQ(summary.percentile_10, 35);  // rank 1 of 30, 35, 40, ...
  EXPECT_DOUBLE_EQ(summary.percentile_90, 100);
  EXPECT_EQ(summary.minimum, 30);
  EXPECT_EQ(summary.maximum, 100);
}

TEST(Summary, of_no_runs_is_all_zero) {
  const Summary summary = summarise({});
  EXPECT_EQ(summary.runs, 0);
  EXPECT_EQ(summary.reached_share(), 0);
}

struct HistogramCase {
  const char* name;
  std::vector<std::int32_t> generations;
  int most_bins;
  std::int64_t first, width;
  std::vector<std::int64_t> counts;
};

void PrintTo(const HistogramCase& c, std::ostream* os) {
  *os << c.name;
}

class HistogramBins : public ::testing::TestWithParam<HistogramCase> {};

TEST_P(HistogramBins, take_the_smallest_round_width_that_fits) {
  const HistogramCase& c = GetParam();
  const Histogram histogram = make_histogram(outcomes_of(c.generations, 1000000), c.most_bins);
  EXPECT_EQ(histogram.first, c.first);
  EXPECT_EQ(histogram.width, c.width);
  EXPECT_EQ(histogram.counts, c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, HistogramBins,
    ::testing::Values(
        HistogramCase{"one_value_one_bin", {7, 7, 7}, 60, 7, 1, {3}},
        HistogramCase{"width_1_while_it_fits", {3, 5, 5, 8}, 6, 3, 1, {1, 0, 2, 0, 0, 1}},
        HistogramCase{"width_2_from_an_even_start", {3, 5, 5, 8}, 5, 2, 2, {1, 2, 0, 1}},
        HistogramCase{"width_5_after_2", {1, 9, 10, 24}, 6, 0, 5, {1, 1, 1, 0, 1}},
        HistogramCase{"width_20_for_a_wide_range",
                      {1, 1000},
                      60,
                      0,
                      20,
                      [] {
                        std::vector<std::int64_t> counts(51);
                        counts.front() = counts.back() = 1;
                        return counts;
                      }()},
        HistogramCase{"single_bin_when_only_one_is_allowed", {2, 9}, 1, 0, 10, {2}}),
    case_name);

TEST(Histogram, counts_the_runs_that_stopped_at_the_limit_apart) {
  const std::vector<RunResult> outcomes = {{4, true}, {5, true}, {5, false}, {5, false}, {3, true}};
  const Histogram histogram = make_histogram(outcomes, 60);
  EXPECT_EQ(histogram.counts, (std::vector<std::int64_t>{1, 1, 3}));
  EXPECT_EQ(histogram.unreached_counts, (std::vector<std::int64_t>{0, 0, 2}));
}

// Two settings of three runs each, of which a cancel left four.
ExperimentResults cancelled_sweep() {
  ExperimentResults results;
  results.plan.settings = {{.mutation_percent = 5, .offspring_count = 100, .max_generations = 60},
                           {.mutation_percent = 7, .offspring_count = 100, .max_generations = 60}};
  results.plan.runs_per_setting = 3;
  results.outcomes = {{12, true}, {60, false}, {31, true}, {44, true}};
  results.cancelled = true;
  return results;
}

TEST(Results, a_cancelled_sweep_summarises_the_runs_each_setting_kept) {
  const std::vector<SettingSummary> summaries = summarise_settings(cancelled_sweep());
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].setting, 0u);
  EXPECT_EQ(summaries[0].summary.runs, 3);
  EXPECT_EQ(summaries[0].summary.reached_target, 2);
  EXPECT_EQ(summaries[1].setting, 1u);
  EXPECT_EQ(summaries[1].summary.runs, 1);
  EXPECT_EQ(summaries[1].summary.minimum, 44);

  ExperimentResults none = cancelled_sweep();
  none.outcomes.clear();
  EXPECT_TRUE(summarise_settings(none).empty());
}

TEST(Csv, has_the_header_and_a_row_per_run_with_its_settings) {
  std::ostringstream out;
  write_csv(out, cancelled_sweep());
  EXPECT_EQ(out.str(),
            "run,mutation_percent,offspring,max_generations,generations,reached_target\n"
            "1,5,100,60,12,1\n"
            "2,5,100,60,60,0\n"
            "3,5,100,60,31,1\n"
            "4,7,100,60,44,1\n");
}

TEST(Sweep, runs_the_percentages_outer_and_the_offspring_inner) {
  const RunSettings base{.mutation_percent = 5, .offspring_count = 100, .max_generations = 70};
  const SweepRange percentages{.from = 1, .to = 6, .step = 2};  // 1, 3, 5: 6 is not reached
  const SweepRange offspring{.from = 10, .to = 20, .step = 10};
  const std::vector<RunSettings> settings = sweep_settings(base, percentages, offspring);
  const std::vector<RunSettings> expected = {{1, 10, 70}, {1, 20, 70}, {3, 10, 70},
                                             {3, 20, 70}, {5, 10, 70}, {5, 20, 70}};
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(sweep_setting_count(percentages, offspring), 6);
  EXPECT_EQ(sweep_settings(base, std::nullopt, std::nullopt), std::vector<RunSettings>{base});
  // The largest sweep is counted without being built.
  EXPECT_EQ(sweep_setting_count(std::nullopt, SweepRange{1, 2147483647, 1}), 2147483647);
}

TEST(Plan, numbers_the_runs_of_each_setting_in_turn) {
  ExperimentPlan plan;
  plan.settings = {{.mutation_percent = 1}, {.mutation_percent = 2}};
  plan.runs_per_setting = 3;
  EXPECT_EQ(plan.total_runs(), 6);
  EXPECT_EQ(plan.settings_of_run(3).mutation_percent, 1);
  EXPECT_EQ(plan.settings_of_run(4).mutation_percent, 2);
  EXPECT_EQ(plan.settings_of_run(6).mutation_percent, 2);
}

struct FieldCase {
  const char* name;
  std::u16string mutations, max_generations, offspring;
  RunSettings expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name << ": \"" << to_utf8(c.mutations) << "\", \"" << to_utf8(c.max_generations)
      << "\", \"" << to_utf8(c.offspring) << "\"";
}

class FieldTexts : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTexts, give_the_settings_the_main_window_would_run_with) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(settings_from_field_texts(c.mutations, c.max_generations, c.offspring), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldTexts,
    ::testing::Values(
        FieldCase{"as_typed", u"7", u"250", u"30", {7, 30, 250}},
        FieldCase{"empty_gives_defaults", u"", u"", u"", {5, 100, 100}},
        FieldCase{"clamped_to_range", u"250", u"-4", u"0", {100, 1, 1}},
        FieldCase{"hexadecimal_and_blanks", u"$10", u"  0x20", u"+8", {16, 8, 32}},
        FieldCase{"unreadable_gives_defaults", u"abc", u"12 ", u"", {5, 100, 100}},
        FieldCase{
            "largest_counts", u"1", u"2147483647", u"2147483647", {1, 2147483647, 2147483647}}),
    case_name);

TEST(TimeLeft, scales_the_time_so_far_by_the_runs_left) {
  EXPECT_FALSE(seconds_left({.done = 0, .total = 10}, 3.0).has_value());
  EXPECT_DOUBLE_EQ(*seconds_left({.done = 250, .total = 1000}, 2.0), 6.0);
  EXPECT_DOUBLE_EQ(*seconds_left({.done = 1000, .total = 1000}, 2.0), 0.0);
}

TEST(TimeLeft, reads_in_seconds_minutes_or_hours_rounded_up) {
  EXPECT_EQ(duration_text(0), "0 s");
  EXPECT_EQ(duration_text(4.2), "5 s");
  EXPECT_EQ(duration_text(59.5), "1 min 00 s");
  EXPECT_EQ(duration_text(200), "3 min 20 s");
  EXPECT_EQ(duration_text(2 * 3600 + 5 * 60 + 1), "2 h 05 min");
}

}  // namespace
