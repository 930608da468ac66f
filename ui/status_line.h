#pragma once

// The main window's status line: one sentence on how the simulation stands.
// What a run control did shows at once, a run's progress at most five times
// a second; screen readers speak both at the pace of AnnouncementPace,
// without the focus moving.

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "evolution/IMainView.h"
#include "ui/announcement_pace.h"

class Announcer;

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  void report(const RunReport& report);

  // Where the spoken messages go.
  Announcer& announcer() const { return *announcer_; }

  static constexpr int progress_gap_ms = 200;  // between two shown progress reports

 private:
  AnnouncementPace::Time now() const;
  void show_progress();
  void schedule_speech();
  void speak();

  QElapsedTimer clock_;
  std::optional<qint64> progress_shown_at_;  // ms on clock_
  RunReport progress_;                       // the newest generation of a run
  RunReport outcome_;                        // the newest other report
  QTimer progress_timer_;
  QTimer speech_timer_;
  AnnouncementPace pace_;
  Announcer* announcer_ = nullptr;
};
