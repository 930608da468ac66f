/*
 * Checks how a ScoreSeries thins the scores of a run to a bounded number of points. Small tables
 * give the exact points left after merging, while long generated runs check the bound, the true
 * scores, rising generations and the surviving extremes. Both add one score per generation from 0
 * upwards and then read points(). The last test checks that clear() also undoes the bucket size
 * that merging had reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/case_name.h"
#include "ui/score_series.h"

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the namespace of
// the argument's type.
void PrintTo(const ScorePoint& point, std::ostream* os) {
  *os << "(" << point.generation << ", " << point.score << ")";
}

namespace {

using Points = std::vector<ScorePoint>;

// Scores given for generations 0, 1, 2 ...
ScoreSeries series_of(std::size_t max_points, const std::vector<int>& scores) {
  ScoreSeries series(max_points);
  for (std::size_t g = 0; g < scores.size(); ++g)
    series.add({static_cast<std::int32_t>(g), scores[g]});
  return series;
}

// The expected points are the lowest and highest score of each bucket, in the order they occurred.
// With a bound of 4, the scores 2, 11, 12, 13, 14, 3, 15, 16 fall into generations 0 to 3 and 4 to
// 7, which give 2 and 13, then 3 and 16.
struct BoundCase {
  const char* name;
  std::size_t max_points;
  std::vector<int> scores;
  Points expected;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.name;
}

class Bounding : public ::testing::TestWithParam<BoundCase> {};

TEST_P(Bounding, keeps_the_points_of_the_table) {
  const BoundCase& c = GetParam();
  EXPECT_EQ(series_of(c.max_points, c.scores).points(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounding,
    ::testing::Values(
        BoundCase{"nothing_added", 4, {}, {}},
        BoundCase{"under_the_bound_every_score", 4, {7, 9, 8}, {{0, 7}, {1, 9}, {2, 8}}},
        BoundCase{"at_the_bound_every_score", 4, {1, 2, 3, 4}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        // Four single points become two buckets of two, and that is still the
        // bound for buckets of two points each: they merge again.
        BoundCase{
            "one_past_the_bound_merges_neighbours", 4, {1, 2, 3, 4, 5}, {{0, 1}, {3, 4}, {4, 5}}},
        BoundCase{"a_step_back_stays_as_its_bucket_s_lowest",
                  4,
                  {2, 11, 12, 13, 14, 3, 15, 16},
                  {{0, 2}, {3, 13}, {5, 3}, {7, 16}}},
        BoundCase{"a_step_back_above_an_earlier_low_goes_in_the_next_merge",
                  4,
                  {2, 11, 12, 13, 14, 3, 15, 16, 17},
                  {{0, 2}, {7, 16}, {8, 17}}},
        BoundCase{"a_plateau_bucket_is_one_point", 4, {5, 5, 5, 5, 5}, {{0, 5}, {4, 5}}},
        BoundCase{"ties_keep_the_earliest_score", 4, {1, 9, 9, 1, 9}, {{0, 1}, {1, 9}, {4, 9}}},
        BoundCase{
            "a_high_before_its_low_is_drawn_first", 4, {9, 1, 1, 1, 1}, {{0, 9}, {1, 1}, {4, 1}}}),
    case_name);

// A climb to 28 over a tenth of the run with a step back every 997
// generations, as long runs at a high mutation rate show.
int score_at(std::int32_t generation, std::int32_t generations) {
  // 280 is ten times 28, so the climb ends at a tenth of the run: of 2000 generations, number 200
  // gives 280 * 200 / 2000 = 28. The product is taken in 64 bits, as 32 would overflow past about
  // 7.6 million generations.
  const int climb = static_cast<int>(std::min<std::int64_t>(28, 280LL * generation / generations));
  return generation % 997 == 996 ? climb / 2 : climb;
}

struct LengthCase {
  const char* name;
  std::int32_t generations;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

class LongRuns : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LongRuns, stay_within_the_bound_and_keep_the_extremes_where_they_were) {
  const std::int32_t generations = GetParam().generations;
  ScoreSeries series;
  std::vector<int> scores;
  for (std::int32_t g = 0; g < generations; ++g) {
    scores.push_back(score_at(g, generations));
    series.add({g, scores.back()});
  }
  const Points points = series.points();

  EXPECT_LE(points.size(), ScoreSeries::default_max_points);
  // A flat bucket gives one point instead of two, and a merge halves the buckets, so a long run
  // may show well under the bound. A quarter of it is the least accepted; up to the bound every
  // generation keeps its own point.
  if (static_cast<std::size_t>(generations) > ScoreSeries::default_max_points)
    EXPECT_GE(points.size(), ScoreSeries::default_max_points / 4);
  else
    EXPECT_EQ(points.size(), static_cast<std::size_t>(generations));
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A point has to be a score that was really added, at its own generation, not an average.
    // ASSERT ends the test at the first mismatch, so a long run does not flood the output.
    ASSERT_EQ(points[i].score, scores[points[i].generation]) << "at point " << i;
    if (i > 0) {
      ASSERT_LT(points[i - 1].generation, points[i].generation) << "at point " << i;
    }
  }
  const auto [low, high] = std::minmax_element(scores.begin(), scores.end());
  const auto has_score = [&](int score) {
    return std::any_of(points.begin(), points.end(),
                       [&](const ScorePoint& p) { return p.score == score; });
  };
  EXPECT_TRUE(has_score(*low));
  EXPECT_TRUE(has_score(*high));
  // Half of 28, the score at every 997th generation once the climb is over.
  EXPECT_TRUE(has_score(14)) << "the step backs from 28";
  // The newest score counts here whether or not it is an extreme of its bucket.
  EXPECT_EQ(series.last(), (ScorePoint{generations - 1, scores.back()}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongRuns,
                         ::testing::Values(LengthCase{"at_the_bound", 2000},
                                           LengthCase{"one_past_the_bound", 2001},
                                           LengthCase{"many_merges", 65537},
                                           LengthCase{"a_million", 1000000}),
                         case_name);

TEST(ScoreSeriesClear, forgets_the_run_and_its_merges) {
  ScoreSeries series = series_of(4, {1, 2, 3, 4, 5, 6});
  // Without a merge before clear() there would be no larger bucket size to forget, and the checks
  // below would prove nothing.
  ASSERT_GT(series.span(), 1);
  series.clear();
  EXPECT_EQ(series.points(), Points{});
  EXPECT_EQ(series.last(), std::nullopt);
  for (int g = 0; g < 4; ++g) series.add({g, 10 + g});
  // Had buckets of four generations survived the clear, only the scores 10 and 13 would be left
  // here.
  EXPECT_EQ(series.points(), (Points{{0, 10}, {1, 11}, {2, 12}, {3, 13}}));
  EXPECT_EQ(series.span(), 1);
}

}  // namespace
