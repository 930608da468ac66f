/*
 * Keeps time stamps only: no clock is read and no timer set here. The caller passes each time in,
 * asks due() again after add(), and calls take() once that time comes, which clears just the kind
 * it returns.
 */
#include "ui/announcement_pace.h"

#include <algorithm>

void AnnouncementPace::add(Kind kind, Time now) {
  const bool streamed = last_came_ && now - *last_came_ < settle_after_stream;
  last_came_ = now;
  if (kind == Kind::progress) {
    if (!progress_since_) progress_since_ = now;
    return;
  }
  progress_since_.reset();
  if (!first_outcome_) first_outcome_ = now;
  newest_outcome_ = now;
  streamed_ = streamed_ || streamed;
}

std::optional<AnnouncementPace::Kind> AnnouncementPace::waiting() const {
  if (newest_outcome_) return Kind::outcome;
  if (progress_since_) return Kind::progress;
  return std::nullopt;
}

std::optional<AnnouncementPace::Time> AnnouncementPace::due() const {
  // Streamed outcomes at 0, 1000 and 2000 ms fall due at min(2000 + 1500, 0 + 5000) = 3500; one
  // more at 4000 makes it min(5500, 5000) = 5000.
  if (newest_outcome_)
    return std::min(*newest_outcome_ + (streamed_ ? settle_after_stream : settle),
                    *first_outcome_ + period);
  if (!progress_since_) return std::nullopt;
  return last_spoken_ ? std::max(*progress_since_, *last_spoken_ + period) : *progress_since_;
}

std::optional<AnnouncementPace::Kind> AnnouncementPace::take(Time now) {
  const std::optional<Kind> kind = waiting();
  if (!kind) return std::nullopt;
  if (*kind == Kind::outcome) {
    first_outcome_.reset();
    newest_outcome_.reset();
    streamed_ = false;
  } else {
    progress_since_.reset();
  }
  last_spoken_ = now;
  return kind;
}
