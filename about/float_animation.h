#pragma once

// A numeric property animation that is switched on and off as a whole.
//
// Switched on, it sets the property to its start value at once and runs; a
// back-and-forth animation that was switched off while running back starts
// from its stop value and runs back instead. At the stop value a looping
// animation starts again from the start value, a back-and-forth one runs back
// along the same curve and then forward again, and one that runs once stops
// there and stays on. Switched off while it runs, it jumps to the end of its
// current direction and stops. Switching on what is on, or off what is off,
// changes nothing.
//
// The current time (QAbstractAnimation::setCurrentTime) counts from the moment
// it was switched on; while it is off, setting the time writes nothing.

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QMetaProperty>

class FloatAnimation : public QAbstractAnimation {
  Q_OBJECT

 public:
  enum class Repeat { once, loop, back_and_forth };

  struct Settings {
    double start_value = 0;
    double stop_value = 1;
    int duration_ms = 1000;  // from start to stop value, > 0
    QEasingCurve::Type curve = QEasingCurve::Linear;
    Repeat repeat = Repeat::once;
  };

  // Animates the writable numeric Q_PROPERTY `property` of `target`, which
  // owns the animation. Created off.
  FloatAnimation(QObject* target, const char* property, const Settings& settings);

  void switch_on();
  void switch_off();
  bool is_on() const { return on_; }
  // True while a back-and-forth animation is on its way from stop to start value.
  bool is_running_back() const;

  // One loop: there, and for a back-and-forth animation also back.
  int duration() const override;

 protected:
  void updateCurrentTime(int loop_time) override;

 private:
  int cycle_time() const;  // where in there-and-back the animation stands
  double value_at(int cycle_time) const;
  void write(double value);

  QObject* target_;
  QMetaProperty property_;
  Settings settings_;
  QEasingCurve curve_;
  bool on_ = false;
  bool starts_back_ = false;  // the next run starts at the stop value, running back
  int phase_ms_ = 0;          // cycle time at which the current run started
};
