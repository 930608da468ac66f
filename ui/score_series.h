#pragma once

// The scores of one run, generation by generation, held in a bounded number
// of points whatever the length of the run.
//
// Up to max_points scores are kept as they came. Past that, neighbouring
// scores are merged into buckets of a power-of-two number of generations, and
// each bucket keeps its lowest and its highest score at the generations where
// they first occurred (one point when both are the same). The run is then
// drawn by max_points / 4 to max_points / 2 buckets: the climb, its plateaus
// and the step backs that reach a bucket's lowest stay visible.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct ScorePoint {
  std::int32_t generation = 0;
  int score = 0;  // 0 to 28
  bool operator==(const ScorePoint&) const = default;
};

class ScoreSeries {
 public:
  static constexpr std::size_t default_max_points = 2000;

  // max_points is a multiple of 4, at least 4.
  explicit ScoreSeries(std::size_t max_points = default_max_points);

  void clear();
  // Adds the score of the generation after the last one added.
  void add(ScorePoint point);

  // The points to draw, oldest first: at most max_points.
  std::vector<ScorePoint> points() const;
  // The newest score added, also when a bucket hides it; none after a clear.
  std::optional<ScorePoint> last() const { return last_; }
  // Generations merged into one bucket: 1 until the first merge.
  std::int64_t span() const { return span_; }
  std::size_t max_points() const { return max_points_; }

 private:
  struct Bucket {
    ScorePoint low;   // the first of the lowest scores
    ScorePoint high;  // the first of the highest scores
  };

  std::size_t bucket_limit() const;
  void merge_neighbours();
  static void fold(Bucket& bucket, const Bucket& later);

  std::size_t max_points_ = default_max_points;
  std::vector<Bucket> buckets_;
  std::int64_t span_ = 1;
  std::int64_t in_last_bucket_ = 0;  // generations added to the newest bucket
  std::optional<ScorePoint> last_;
};
