#include "ui/period_timer.h"

namespace {
constexpr int default_interval_ms = 1000;
}  // namespace

PeriodTimer::PeriodTimer(QObject* parent) : QObject(parent) {
  // A coarse timer may fire up to 5 % of its period early or late.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(default_interval_ms);
  connect(&timer_, &QTimer::timeout, this, &PeriodTimer::tick);
}

void PeriodTimer::set_interval(int milliseconds) {
  Q_ASSERT(milliseconds >= 1);
  // QTimer::setInterval restarts a running timer even for the value it has.
  if (milliseconds == timer_.interval()) return;
  if (timer_.isActive()) {
    begin_period(milliseconds);
  } else {
    timer_.setInterval(milliseconds);
  }
}

void PeriodTimer::set_enabled(bool on) {
  // QTimer::start restarts a running timer.
  if (on == timer_.isActive()) return;
  if (on) {
    begin_period(timer_.interval());
  } else {
    timer_.stop();
  }
}

void PeriodTimer::begin_period(int milliseconds) {
  ++period_starts_;
  timer_.start(milliseconds);
}
