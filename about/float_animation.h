#pragma once

// A numeric property animation that is switched on and off as a whole: Qt's
// property animations draw the values, this class adds the switching.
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

#include <QEasingCurve>
#include <QSequentialAnimationGroup>

class QPropertyAnimation;

class FloatAnimation : public QSequentialAnimationGroup {
  Q_OBJECT

 public:
  enum class Repeat { once, loop, back_and_forth };

  struct Settings {
    double start_value = 0;
    double stop_value = 1;
    int duration_ms = 1000;  // from start to stop value, > 0
    // Linear, or one of Qt's In, Out, InOut and OutIn curves from Quad to Circ.
    QEasingCurve::Type curve = QEasingCurve::Linear;
    Repeat repeat = Repeat::once;
  };

  // Animates the writable numeric Q_PROPERTY `property` of `target`, which
  // owns the animation. Created off.
  FloatAnimation(QObject* target, const char* property, const Settings& settings);

  void switch_on();
  void switch_off();
  bool is_on() const { return on_; }

 private:
  QPropertyAnimation* there_ = nullptr;  // from the start to the stop value
  QPropertyAnimation* back_ = nullptr;   // and back, for a back-and-forth animation
  bool on_ = false;
  bool starts_back_ = false;  // the next run starts at the stop value, running back
};
