// The experiment's statistics, rows and settings: exact tallies and their
// summaries, percentiles, histogram bins, the 1-2-5 steps, sweeps and the
// settings read from field texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "evolution/text.h"
#include "experiment/axis_step.h"
#include "experiment/results.h"
#include "experiment/statistics.h"
#include "experiment/time_left.h"
#include "tests/case_name.h"

namespace {

// Runs that reached the phrase after each of generations.
RunTally reached_after(const std::vector<std::int32_t>& generations) {
  RunTally tally;
  // The flag marks a run that reached the phrase; with false the same number would count as a
  // stopped run.
  for (const std::int32_t g : generations) tally.add({g, true});
  return tally;
}

// The q-quantile of values as a spreadsheet computes it: sorted, at rank
// q (n - 1), interpolating between the neighbouring ranks.
double sorted_reference(std::vector<std::int32_t> values, double q) {
  std::sort(values.begin(), values.end());
  // Needs at least one value, since size() - 1 is unsigned and would wrap on an empty vector. For
  // four values and q 0.9 the rank is 2.7: index 2 plus 0.7 of the way to index 3.
  const double rank = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(rank);
  // At q 1 the rank is the last index and has no upper neighbour; the minimum keeps the index
  // inside, and the weight is then 0.
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (rank - static_cast<double>(below)) * (values[above] - values[below]);
}

TEST(Quantile, interpolates_between_neighbouring_ranks_as_spreadsheets_do) {
  // Given out of order on purpose: the quantile must follow the sorted order 10 20 30 40, not the
  // order of adding.
  const RunTally four = reached_after({30, 10, 40, 20});
  EXPECT_DOUBLE_EQ(reached_quantile(four, 0.0), 10);
  EXPECT_DOUBLE_EQ(reached_quantile(four, 0.1), 13);  // rank 0.3
  EXPECT_DOUBLE_EQ(reached_quantile(four, 0.5), 25);
  EXPECT_DOUBLE_EQ(reached_quantile(four, 0.9), 37);  // rank 2.7
  EXPECT_DOUBLE_EQ(reached_quantile(four, 1.0), 40);
  // A single value has rank 0 at q 0.9 too, and no upper neighbour to read.
  EXPECT_DOUBLE_EQ(reached_quantile(reached_after({7}), 0.9), 7);
}

// Values from a narrow range, so that ties are everywhere and the upper
// neighbour of a rank is often the same value, sometimes the next.
TEST(Quantile, of_thousands_of_shuffled_values_with_ties_matches_a_sorted_reference) {
  // A fixed seed repeats the same engine numbers in each run. The distribution may map them
  // differently in another standard library, which does no harm, as the reference is computed from
  // the same values.
  std::mt19937 random(20261218);
  // The range 40 to 120 holds 81 values, so the two large sizes must contain ties, while 2 and 3
  // test the ranks next to the ends.
  for (const int size : {2, 3, 1000, 4999}) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(size));
    for (std::int32_t& value : values)
      value = std::uniform_int_distribution<std::int32_t>(40, 120)(random);
    std::shuffle(values.begin(), values.end(), random);
    const RunTally tally = reached_after(values);
    for (const double q : {0.0, 0.1, 0.25, 0.333, 0.5, 0.77, 0.9, 0.999, 1.0})
      EXPECT_DOUBLE_EQ(reached_quantile(tally, q), sorted_reference(values, q))
          << size << " values, q " << q;
  }
}

// Eleven runs with a limit of 100: three stopped at it, and one reached the
// phrase in its very last generation.
TEST(Summary, gives_the_generations_of_the_runs_that_reached_the_phrase_and_counts_the_stopped) {
  RunTally tally = reached_after({40, 60, 50, 30, 70, 45, 55, 100});
  // These carry the same 100 generations as the run that reached the phrase last, so only the flag
  // keeps them out of the mean and the percentiles.
  for (int i = 0; i < 3; ++i) tally.add({100, false});
  const Summary summary = summarise(tally);
  EXPECT_EQ(summary.runs, 11);
  EXPECT_EQ(summary.reached, 8);
  EXPECT_EQ(summary.stopped, 3);
  // The share is taken of all 11 runs, whereas the mean below divides by the 8 that reached the
  // phrase.
  EXPECT_DOUBLE_EQ(summary.reached_share(), 8.0 / 11.0);
  // 40 + 60 + 50 + 30 + 70 + 45 + 55 + 100 = 450. Counting the stopped runs too would give 750 /
  // 11.
  EXPECT_DOUBLE_EQ(summary.mean, 450.0 / 8.0);
  EXPECT_DOUBLE_EQ(summary.median, 52.5);         // 30 40 45 50 | 55 60 70 100
  EXPECT_DOUBLE_EQ(summary.percentile_10, 37.0);  // rank 0.7
  EXPECT_DOUBLE_EQ(summary.percentile_90, 79.0);  // rank 6.3
  EXPECT_EQ(summary.fewest, 30);
  EXPECT_EQ(summary.most, 100);
}

TEST(Summary, of_runs_that_all_stopped_has_no_generations_needed) {
  RunTally tally;
  for (int i = 0; i < 4; ++i) tally.add({60, false});
  const Summary summary = summarise(tally);
  EXPECT_EQ(summary.runs, 4);
  EXPECT_EQ(summary.stopped, 4);
  EXPECT_EQ(summary.reached, 0);
  EXPECT_EQ(summary.reached_share(), 0);
  // With no run to average, the generation figures are 0 and not the limit of 60 or a NaN from 0 /
  // 0. A reader must look at reached before using them.
  EXPECT_EQ(summary.mean, 0);
  EXPECT_EQ(summary.most, 0);
  EXPECT_EQ(summarise(RunTally{}).runs, 0);
}

TEST(Tally, keeps_one_count_per_distinct_generation_count_in_rising_order) {
  const RunTally tally = reached_after({9, 3, 9, 9, 5, 3});
  // Each entry pairs a generation count with the number of runs that needed it: 3 twice, 5 once, 9
  // three times.
  const std::vector<RunTally::Count> expected = {{3, 2}, {5, 1}, {9, 3}};
  EXPECT_EQ(tally.reached_counts(), expected);
}

struct HistogramCase {
  const char* name;
  std::vector<std::int32_t> generations;
  int most_bins;
  // The first bin starts at first, and bin i holds the values from first + i * width up to, but
  // not including, the start of the next bin.
  std::int64_t first, width;
  // Bins without a run inside the range stay in the list as 0, so that an index still gives the
  // bin's position.
  std::vector<std::int64_t> counts;
};

void PrintTo(const HistogramCase& c, std::ostream* os) {
  *os << c.name;
}

class HistogramBins : public ::testing::TestWithParam<HistogramCase> {};

TEST_P(HistogramBins, take_the_smallest_round_width_that_fits) {
  const HistogramCase& c = GetParam();
  // The limit of 1000000 lies far above the generations of the cases, and reached_after adds no
  // stopped runs, so the bins alone are under test.
  const Histogram histogram = make_histogram(reached_after(c.generations), 1000000, c.most_bins);
  EXPECT_EQ(histogram.first, c.first);
  EXPECT_EQ(histogram.width, c.width);
  EXPECT_EQ(histogram.counts, c.counts);
}

// The start is a multiple of the width. 3 to 8 needs six bins of width 1; with five allowed, width
// 2 starts at 2 and gives 2-3, 4-5, 6-7 and 8-9. For 1 to 24, width 2 would need 13 bins, so 5 is
// next. For 1 to 1000, width 10 would need 101 bins and 20 needs 51. With one bin allowed, 2 and 9
// fit only at width 10.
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
                        // 1 falls into bin 0 and 1000 into bin 50, which starts at 50 * 20 = 1000;
                        // the 49 between are empty.
                        counts.front() = counts.back() = 1;
                        return counts;
                      }()},
        HistogramCase{"single_bin_when_only_one_is_allowed", {2, 9}, 1, 0, 10, {2}}),
    case_name);

TEST(Histogram, keeps_the_runs_stopped_at_the_limit_out_of_the_bins) {
  RunTally tally = reached_after({4, 5, 3, 5});
  tally.add({5, false});
  tally.add({5, false});
  const Histogram histogram = make_histogram(tally, 5, 60);
  EXPECT_EQ(histogram.counts, (std::vector<std::int64_t>{1, 1, 2})) << "reached at the limit too";
  EXPECT_EQ(histogram.stopped, 2);
  EXPECT_EQ(histogram.limit, 5);

  // Without a reached run there is no range to divide, so the bins are empty, yet the stopped run
  // is still counted.
  RunTally none_reached;
  none_reached.add({5, false});
  EXPECT_TRUE(make_histogram(none_reached, 5).counts.empty());
  EXPECT_EQ(make_histogram(none_reached, 5).stopped, 1);
}

TEST(AxisStep, runs_through_1_2_5_times_the_powers_of_ten) {
  std::vector<std::int64_t> steps = {1};
  while (steps.size() < 10) steps.push_back(next_axis_step(steps.back()));
  EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
  // The second argument bounds how many steps the length may take: 8 / 1 is still 8, but 9 / 1 is
  // over, so 9 gets step 2. For 100, step 10 would take 10 and step 20 takes 5. A length of 0
  // still gets step 1, never 0.
  EXPECT_EQ(axis_step(0, 8), 1);
  EXPECT_EQ(axis_step(8, 8), 1);
  EXPECT_EQ(axis_step(9, 8), 2);
  EXPECT_EQ(axis_step(100, 8), 20);
  EXPECT_EQ(axis_step(2147483647.0, 8), 500'000'000);
}

// Two settings of three runs each, of which a cancel left four.
TEST(TallySink, tallies_each_run_under_its_own_setting) {
  ExperimentPlan plan;
  plan.settings = {{.mutation_percent = 5, .offspring_count = 100, .max_generations = 60},
                   {.mutation_percent = 7, .offspring_count = 100, .max_generations = 60}};
  // Runs are numbered from 1, so runs 1 to 3 belong to the first setting and 4 to 6 to the second.
  plan.runs_per_setting = 3;
  TallySink sink(plan);
  const std::vector<RunResult> first = {{12, true}, {60, false}};
  const std::vector<RunResult> then = {{31, true}, {44, true}};
  sink.take(1, first);
  // This batch crosses the border between the settings: run 3 goes to the first and run 4 to the
  // second. A sink that looked up the setting once per batch would put both under one.
  sink.take(3, then);
  const ExperimentResults results = sink.results(true);
  EXPECT_EQ(results.runs_kept, 4);
  EXPECT_TRUE(results.cancelled);
  ASSERT_EQ(results.tallies.size(), 2u);
  EXPECT_EQ(results.tallies[0].stopped(), 1);
  EXPECT_EQ(results.tallies[0].reached_counts(), (std::vector<RunTally::Count>{{12, 1}, {31, 1}}));
  EXPECT_EQ(results.tallies[1].reached_counts(), (std::vector<RunTally::Count>{{44, 1}}));

  const std::vector<SettingSummary> summaries = summarise_settings(results);
  ASSERT_EQ(summaries.size(), 2u);
  // The index of the setting in the plan, from 0, unlike the run numbers.
  EXPECT_EQ(summaries[1].setting, 1u);
  EXPECT_EQ(summaries[1].summary.runs, 1);
  // A setting without runs gets no summary, so a sink that took nothing gives an empty list.
  EXPECT_TRUE(summarise_settings(TallySink(plan).results(true)).empty());
}

TEST(Sweep, runs_the_percentages_outer_and_the_offspring_inner) {
  // The sweeps replace the first two values; only max_generations, 70, reaches the swept settings.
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
  // Run 3 is the last of the first setting and run 4 the first of the second: (4 - 1) / 3 = 1,
  // where dividing the number itself would already move run 3 on.
  EXPECT_EQ(plan.settings_of_run(3).mutation_percent, 1);
  EXPECT_EQ(plan.settings_of_run(4).mutation_percent, 2);
  EXPECT_EQ(plan.settings_of_run(6).mutation_percent, 2);
}

struct FieldCase {
  const char* name;
  // The order of the fields on the window's side, with the maximum of generations before the
  // offspring. The braces of expected follow RunSettings, with the offspring second, so the last
  // two columns change places: 250 and 30 become {7, 30, 250}.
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

// Unlike read_number, this reading refuses nothing: numbers outside the range move to its nearest
// end, as 250 to 100 and -4 to 1, and texts that are no number, such as "12 " with its trailing
// blank, give the defaults 5, 100 and 100.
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
  // With no run done there is no pace to scale, and dividing by done would divide by 0.
  EXPECT_FALSE(seconds_left({.done = 0, .total = 10}, 3.0).has_value());
  // 250 runs took 2 s, so the 750 left take 2 * 750 / 250 = 6 s.
  EXPECT_DOUBLE_EQ(*seconds_left({.done = 250, .total = 1000}, 2.0), 6.0);
  EXPECT_DOUBLE_EQ(*seconds_left({.done = 1000, .total = 1000}, 2.0), 0.0);
}

TEST(TimeLeft, reads_in_seconds_minutes_or_hours_rounded_up) {
  EXPECT_EQ(duration_text(0), "0 s");
  EXPECT_EQ(duration_text(4.2), "5 s");
  // The rounding must come before the choice of unit, or 59.5 would read as 60 s.
  EXPECT_EQ(duration_text(59.5), "1 min 00 s");
  EXPECT_EQ(duration_text(200), "3 min 20 s");
  // 7501 s are 2 h 5 min 1 s; a text in hours leaves out the seconds.
  EXPECT_EQ(duration_text(2 * 3600 + 5 * 60 + 1), "2 h 05 min");
}

}  // namespace
