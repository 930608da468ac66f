#include "ui/score_series.h"

#include <cassert>

ScoreSeries::ScoreSeries(std::size_t max_points) : max_points_(max_points) {
  assert(max_points >= 4 && max_points % 4 == 0);
  buckets_.reserve(max_points);
}

void ScoreSeries::clear() {
  buckets_.clear();
  span_ = 1;
  in_last_bucket_ = 0;
  last_.reset();
}

void ScoreSeries::add(ScorePoint point) {
  last_ = point;
  if (!buckets_.empty() && in_last_bucket_ < span_) {
    fold(buckets_.back(), {point, point});
    ++in_last_bucket_;
    return;
  }
  while (buckets_.size() >= bucket_limit()) merge_neighbours();
  buckets_.push_back({point, point});
  in_last_bucket_ = 1;
}

std::vector<ScorePoint> ScoreSeries::points() const {
  std::vector<ScorePoint> points;
  points.reserve(2 * buckets_.size());
  for (const Bucket& bucket : buckets_) {
    const bool low_first = bucket.low.generation <= bucket.high.generation;
    points.push_back(low_first ? bucket.low : bucket.high);
    if (bucket.low != bucket.high) points.push_back(low_first ? bucket.high : bucket.low);
  }
  return points;
}

// A single score is one point; a bucket may need two.
std::size_t ScoreSeries::bucket_limit() const {
  return span_ == 1 ? max_points_ : max_points_ / 2;
}

// Called only when every bucket is full and their number is even, so that
// every merged bucket is full again.
void ScoreSeries::merge_neighbours() {
  assert(buckets_.size() % 2 == 0);
  const std::size_t merged = buckets_.size() / 2;
  for (std::size_t i = 0; i < merged; ++i) {
    buckets_[i] = buckets_[2 * i];
    fold(buckets_[i], buckets_[2 * i + 1]);
  }
  buckets_.resize(merged);
  span_ *= 2;
  in_last_bucket_ = span_;
}

// Ties keep the earlier point.
void ScoreSeries::fold(Bucket& bucket, const Bucket& later) {
  if (later.low.score < bucket.low.score) bucket.low = later.low;
  if (later.high.score > bucket.high.score) bucket.high = later.high;
}
