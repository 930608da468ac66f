#include "about/float_animation.h"

#include <QPropertyAnimation>
#include <cassert>

namespace {

QPropertyAnimation* half(QObject* target, const char* property, double from, double to,
                         int duration_ms, QEasingCurve::Type curve) {
  auto* animation = new QPropertyAnimation(target, property);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(duration_ms);
  animation->setEasingCurve(curve);
  return animation;
}

// The curve that runs `curve` backwards, from its end to its start: in each
// family from Quad to Circ Qt's Out curve is its In curve backwards, and the
// InOut and OutIn curves are their own.
QEasingCurve::Type backwards(QEasingCurve::Type curve) {
  static_assert(QEasingCurve::OutQuad == QEasingCurve::InQuad + 1 &&
                QEasingCurve::InCubic == QEasingCurve::InQuad + 4 &&
                QEasingCurve::InCirc == QEasingCurve::InQuad + 24);
  if (curve == QEasingCurve::Linear) return curve;
  assert(curve >= QEasingCurve::InQuad && curve <= QEasingCurve::OutInCirc);
  switch ((curve - QEasingCurve::InQuad) % 4) {
    case 0:
      return static_cast<QEasingCurve::Type>(curve + 1);
    case 1:
      return static_cast<QEasingCurve::Type>(curve - 1);
    default:
      return curve;
  }
}

}  // namespace

FloatAnimation::FloatAnimation(QObject* target, const char* property, const Settings& s)
    : QSequentialAnimationGroup(target) {
  assert(s.duration_ms > 0);
  there_ = half(target, property, s.start_value, s.stop_value, s.duration_ms, s.curve);
  addAnimation(there_);
  if (s.repeat == Repeat::back_and_forth) {
    back_ = half(target, property, s.stop_value, s.start_value, s.duration_ms, backwards(s.curve));
    addAnimation(back_);
  }
  setLoopCount(s.repeat == Repeat::once ? 1 : -1);
}

void FloatAnimation::switch_on() {
  if (on_) return;
  on_ = true;
  // The run begins with the half it is to start on.
  if (back_ != nullptr && (animationAt(0) == back_) != starts_back_) addAnimation(takeAnimation(0));
  start();  // writes the value at time 0
}

void FloatAnimation::switch_off() {
  if (!on_) return;
  on_ = false;
  if (state() != Running) return;  // a single run that ended stands at its stop value
  auto* current = static_cast<QPropertyAnimation*>(currentAnimation());
  starts_back_ = current == back_;
  stop();
  current->targetObject()->setProperty(current->propertyName(), current->endValue());
}
