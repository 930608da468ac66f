// The exact law over many settings at once, on several threads: the sweep
// chart's curve and the Map, each against the law of its settings one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

#include "experiment/law_curve.h"
#include "experiment/law_map.h"
#include "experiment/on_threads.h"
#include "tests/case_name.h"

namespace {

// Computes laws in bulk on a few threads and demands exactly the numbers that the functions for a
// single setting return. The curve test takes its values from curve_values, hands them to
// law_curve and recomputes each point with summarise_law; the map test does the same with
// expected_generations and then checks the fastest rates against its own minimum. Further tests
// pin down the value lists, the empty results after a cancel, and how on_threads hands out its
// items.
struct CurveCase {
  const char* name;
  // The member chosen by swept is overwritten at each value, so what base holds there does not
  // matter; the other two stay fixed.
  RunSettings base;
  SweptSetting swept;
  std::int32_t from, to;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class LawCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(LawCurve, gives_at_every_value_the_law_of_that_setting) {
  const CurveCase& c = GetParam();
  const std::vector<std::int32_t> values = curve_values(c.from, c.to);
  const std::vector<LawPoint> points = law_curve(c.base, c.swept, values, 4);
  // Fatal, because the loop indexes values by the positions in points.
  ASSERT_EQ(points.size(), values.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The conditional below picks a member of this copy to assign to, so a fresh copy per value
    // leaves base unchanged.
    RunSettings setting = c.base;
    (c.swept == SweptSetting::mutation_percent ? setting.mutation_percent
                                               : setting.offspring_count) = values[i];
    const LawSummary expected = summarise_law(setting);
    const LawSummary& got = points[i].law;
    ASSERT_EQ(points[i].value, values[i]);
    // Exact equality of the numbers, without a tolerance: sharing work between settings or threads
    // may not change even the last bit. The checks are fatal so that one wrong value does not
    // repeat itself through the whole curve.
    ASSERT_EQ(got.reached_share, expected.reached_share) << values[i];
    ASSERT_EQ(got.mean, expected.mean) << values[i];
    ASSERT_EQ(got.median, expected.median) << values[i];
    ASSERT_EQ(got.percentile_10, expected.percentile_10) << values[i];
    ASSERT_EQ(got.percentile_90, expected.percentile_90) << values[i];
    ASSERT_EQ(got.expected_generations, expected.expected_generations) << values[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, LawCurve,
    ::testing::Values(
        CurveCase{"every_percentage", {5, 100, 100}, SweptSetting::mutation_percent, 1, 100},
        CurveCase{"offspring_between_two_sampled_ones",
                  {5, 100, 100},
                  SweptSetting::offspring_count,
                  10,
                  200},
        CurveCase{"offspring_too_many_to_take_each",
                  {12, 1, 30},
                  SweptSetting::offspring_count,
                  1,
                  2147483647}),
    case_name);

TEST(CurveValues, are_every_value_or_evenly_spread_with_both_ends) {
  EXPECT_EQ(curve_values(3, 3), std::vector<std::int32_t>({3}));
  EXPECT_EQ(curve_values(1, 5, 5), std::vector<std::int32_t>({1, 2, 3, 4, 5}));
  // Five points over 0 to 10 lie 2.5 apart: 0, 2.5, 5, 7.5, 10, with the halves rounded up to 3
  // and 8.
  EXPECT_EQ(curve_values(0, 10, 5), std::vector<std::int32_t>({0, 3, 5, 8, 10}));
  // The middle is 1 + 2147483646 / 2 = 1073741824; multiplying the span by an index of 2 first
  // would not fit in 32 bits.
  EXPECT_EQ(curve_values(1, 2147483647, 3), std::vector<std::int32_t>({1, 1073741824, 2147483647}));
  EXPECT_EQ(curve_values(10, 200).size(), 191u);
}

TEST(MapOffspringCounts, are_1_to_10000_in_tenths_of_a_decade_each_once) {
  const std::vector<std::int32_t> counts = map_offspring_counts();
  EXPECT_EQ(counts.front(), 1);
  EXPECT_EQ(counts.back(), 10000);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  // Finds two equal neighbours; in a sorted list their absence rules out duplicates altogether.
  EXPECT_EQ(std::adjacent_find(counts.begin(), counts.end()), counts.end());
  EXPECT_EQ(counts.size(), 38u) << "41 steps, of which 1.26, 2.00 and 3.16 round like the one before";
  // 100 is step 20 of the tenths, 10^(20/10), and moves to index 17 because three smaller steps
  // were dropped. The next is 10^2.1 = 125.9, rounded to 126.
  EXPECT_EQ(counts[17], 100);
  EXPECT_EQ(counts[18], 126);
}

// Percentages of one divisor share their law, so a column's fastest rate is
// a run of them: 34 to 50 % and 51 to 100 % are each one divisor.
TEST(LawMap, holds_each_settings_expected_generations_and_each_columns_fastest_rate) {
  // 34, 40 and 50 share the divisor 2, as 51 and 100 share 1, so the list holds ties that the
  // fastest range must cover from end to end.
  const std::vector<std::int32_t> percents = {1, 3, 4, 5, 34, 40, 50, 51, 100};
  const std::vector<std::int32_t> offspring = {1, 7, 100, 10000};
  const LawMap map = compute_law_map(percents, offspring, 3);
  ASSERT_EQ(map.expected.size(), percents.size() * offspring.size());
  ASSERT_EQ(map.fastest.size(), offspring.size());
  for (std::size_t column = 0; column < offspring.size(); ++column) {
    // Starts above any finite expectation, so the first row's value replaces it.
    double fewest = INFINITY;
    for (std::size_t row = 0; row < percents.size(); ++row) {
      const double expected = expected_generations(ScoreChain(percents[row], offspring[column]));
      EXPECT_EQ(map.expected_at(row, column), expected) << percents[row] << " %";
      fewest = std::min(fewest, expected);
    }
    const FastestRate& fastest = map.fastest[column];
    EXPECT_EQ(fastest.expected_generations, fewest) << offspring[column] << " offspring";
    for (std::size_t row = 0; row < percents.size(); ++row) {
      const bool inside =
          percents[row] >= fastest.lowest_percent && percents[row] <= fastest.highest_percent;
      // Checked in both directions: the percentages inside the range must all reach the minimum,
      // and none outside may tie with it. Exact comparison works because equal divisors must give
      // identical numbers.
      EXPECT_EQ(inside, map.expected_at(row, column) == fewest)
          << percents[row] << " % at " << offspring[column] << " offspring";
    }
  }
  EXPECT_EQ(map.fastest[0].lowest_percent, 34) << "one offspring: a divisor of 2";
  EXPECT_EQ(map.fastest[0].highest_percent, 50);
}

TEST(LawMap, and_curve_are_empty_when_cancelled) {
  // Set before the calls, so the work is cancelled from the start; the result must then be empty,
  // not partly filled.
  const std::atomic<bool> cancelled{true};
  EXPECT_TRUE(compute_law_map({5}, {100}, 2, &cancelled).expected.empty());
  EXPECT_TRUE(law_curve({}, SweptSetting::offspring_count, {1, 2}, 2, &cancelled).empty());
}

TEST(OnThreads, calls_each_item_once_and_with_one_thread_stays_on_the_calling_thread) {
  std::vector<int> calls(1000, 0);
  // The threads write to different elements, so the plain ints need no lock as long as no item is
  // handed out twice.
  on_threads(1000, 7, [&](std::int64_t i) { ++calls[static_cast<std::size_t>(i)]; });
  // Counts the elements that are exactly 1, which catches skipped items as well as repeated ones.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), 1000);
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  // The |= keeps a single call from another thread on record, where a plain assignment would let
  // the next call hide it.
  on_threads(50, 1, [&](std::int64_t) { elsewhere |= std::this_thread::get_id() != caller; });
  EXPECT_FALSE(elsewhere);
}

}  // namespace
