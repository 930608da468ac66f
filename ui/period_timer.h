#pragma once

#include <QObject>
#include <QTimer>

// A repeating timer on the thread that owns it. Its first tick comes one full
// period after it is enabled or given a new period; enabling a running timer
// or giving it the interval it already has leaves its period running. Ticks
// that fall due while the thread is busy are dropped, not queued up.
class PeriodTimer : public QObject {
  Q_OBJECT

 public:
  explicit PeriodTimer(QObject* parent = nullptr);

  // The period in milliseconds; 1000 until the first set_interval.
  int interval() const { return timer_.interval(); }
  // milliseconds is at least 1. A running timer given a different interval
  // begins a new period of that length.
  void set_interval(int milliseconds);

  bool is_enabled() const { return timer_.isActive(); }
  // Enabling a stopped timer begins a period; disabling stops further ticks.
  void set_enabled(bool on);

  // How many periods have begun afresh, by enabling or by a new interval.
  // Tests read it, since a restarted QTimer cannot be told from one left alone.
  int period_starts() const { return period_starts_; }

 signals:
  void tick();

 private:
  void begin_period(int milliseconds);

  QTimer timer_{this};
  int period_starts_ = 0;
};
