#include "about/float_animation.h"

#include <cassert>

FloatAnimation::FloatAnimation(QObject* target, const char* property, const Settings& settings)
    : QAbstractAnimation(target), target_(target), settings_(settings), curve_(settings.curve) {
  const QMetaObject* meta = target->metaObject();
  property_ = meta->property(meta->indexOfProperty(property));
  assert(property_.isWritable());
  assert(settings.duration_ms > 0);
  setLoopCount(settings.repeat == Repeat::once ? 1 : -1);
}

void FloatAnimation::switch_on() {
  if (on_) return;
  on_ = true;
  phase_ms_ = starts_back_ ? settings_.duration_ms : 0;
  start();  // writes the value at time 0
}

void FloatAnimation::switch_off() {
  if (!on_) return;
  on_ = false;
  if (state() != Running) return;  // a single run that ended stands at its stop value
  starts_back_ = is_running_back();
  stop();
  write(starts_back_ ? settings_.start_value : settings_.stop_value);
}

bool FloatAnimation::is_running_back() const {
  return settings_.repeat == Repeat::back_and_forth && cycle_time() >= settings_.duration_ms;
}

int FloatAnimation::duration() const {
  return settings_.repeat == Repeat::back_and_forth ? 2 * settings_.duration_ms
                                                    : settings_.duration_ms;
}

void FloatAnimation::updateCurrentTime(int) {
  if (state() == Stopped) return;  // off, or a single run that has ended
  write(value_at(cycle_time()));
}

int FloatAnimation::cycle_time() const {
  // Only a back-and-forth animation has a phase, and it loops, so its shifted
  // cycle wraps. A single run's loop time reaches its duration at the end.
  if (phase_ms_ == 0) return currentLoopTime();
  return (currentLoopTime() + phase_ms_) % duration();
}

double FloatAnimation::value_at(int cycle_time) const {
  const int d = settings_.duration_ms;
  const int from_start = cycle_time <= d ? cycle_time : 2 * d - cycle_time;
  const double progress = curve_.valueForProgress(static_cast<double>(from_start) / d);
  return settings_.start_value + (settings_.stop_value - settings_.start_value) * progress;
}

void FloatAnimation::write(double value) {
  property_.write(target_, value);
}
