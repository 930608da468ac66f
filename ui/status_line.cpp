#include "ui/status_line.h"

#include "ui/announcer.h"
#include "ui/status_texts.h"

StatusLine::StatusLine(QWidget* parent) : QLabel(ready_text(), parent) {
  announcer_ = new Announcer(this);
  clock_.start();
  progress_timer_.setSingleShot(true);
  speech_timer_.setSingleShot(true);
  connect(&progress_timer_, &QTimer::timeout, this, &StatusLine::show_progress);
  connect(&speech_timer_, &QTimer::timeout, this, &StatusLine::speak);
}

AnnouncementPace::Time StatusLine::now() const {
  return AnnouncementPace::Time(clock_.elapsed());
}

// A run reports every generation, up to millions a second: each report only
// notes what came, and the texts are made when they are shown or spoken.
void StatusLine::report(const RunReport& report) {
  if (report.event == RunEvent::generation) {
    progress_ = report;
    pace_.add(AnnouncementPace::Kind::progress, now());
    if (!speech_timer_.isActive()) schedule_speech();
    if (!progress_timer_.isActive()) {
      const qint64 since =
          progress_shown_at_ ? clock_.elapsed() - *progress_shown_at_ : progress_gap_ms;
      progress_timer_.start(static_cast<int>(std::max<qint64>(0, progress_gap_ms - since)));
    }
  } else {
    outcome_ = report;
    progress_timer_.stop();
    setText(status_text(report));
    pace_.add(AnnouncementPace::Kind::outcome, now());
    schedule_speech();  // sooner, or later, than waiting progress
  }
}

void StatusLine::show_progress() {
  progress_shown_at_ = clock_.elapsed();
  setText(status_text(progress_));
}

void StatusLine::schedule_speech() {
  const std::optional<AnnouncementPace::Time> due = pace_.due();
  if (!due) return;
  speech_timer_.start(static_cast<int>(std::max<qint64>(0, (*due - now()).count())));
}

void StatusLine::speak() {
  // An outcome that came after the timer was set may be due later now.
  const std::optional<AnnouncementPace::Time> due = pace_.due();
  if (due && *due > now()) {
    schedule_speech();
    return;
  }
  const std::optional<AnnouncementPace::Kind> kind = pace_.take(now());
  if (kind)
    announcer_->say(status_text(*kind == AnnouncementPace::Kind::outcome ? outcome_ : progress_));
  schedule_speech();
}
