#include "ui/speed_slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QWheelEvent>

namespace {
constexpr int step = 10;
constexpr int start_value = 50;
// The angle delta of one notch of a common mouse wheel.
constexpr int wheel_notch = 120;

// The multiple of 10 nearest to position, a halfway one to the even count of tens.
int snapped(int position) {
  const int tens = position / step;
  const int rest = position % step;
  const bool up = rest > step / 2 || (rest == step / 2 && tens % 2 == 1);
  return (tens + (up ? 1 : 0)) * step;
}

// Makes a left press on the groove move the handle to the press, where Qt's
// own styles page towards it by one step for as long as the button is held.
class GrooveJumpStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    const int base = QProxyStyle::styleHint(hint, option, widget, returned);
    return hint == SH_Slider_AbsoluteSetButtons ? base | Qt::LeftButton : base;
  }
};
}  // namespace

SpeedSlider::SpeedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  // Parented to the slider, the style outlives the widget's own teardown.
  auto* style = new GrooveJumpStyle(QApplication::style()->name());
  style->setParent(this);
  setStyle(style);

  setRange(0, 100);
  setSingleStep(step);
  setPageStep(step);
  setValue(start_value);
  connect(this, &QAbstractSlider::actionTriggered, this, &SpeedSlider::snap_position);
  connect(this, &QAbstractSlider::valueChanged, this, &SpeedSlider::on_value_changed);
}

// Every move by the user passes through here after the position is set and
// before the value takes it, so the value never holds an unsnapped position.
void SpeedSlider::snap_position() {
  setSliderPosition(snapped(sliderPosition()));
}

void SpeedSlider::on_value_changed(int new_value) {
  const int snapped_value = snapped(new_value);
  if (snapped_value != new_value) {
    // Only a setValue from code gets here; it lands on the snapped value below.
    setValue(snapped_value);
    return;
  }
  if (new_value == reported_value_) return;
  reported_value_ = new_value;
  emit speed_changed();
}

void SpeedSlider::keyPressEvent(QKeyEvent* event) {
  // QSlider raises a horizontal slider with Up and lowers it with Down.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      triggerAction(SliderSingleStepSub);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      triggerAction(SliderSingleStepAdd);
      break;
    case Qt::Key_Home:
      triggerAction(SliderToMinimum);
      break;
    case Qt::Key_End:
      triggerAction(SliderToMaximum);
      break;
    default:
      event->ignore();
      return;
  }
  event->accept();
}

// Moves one step per notch. Qt would move a few units for the small deltas of
// a touchpad, which snapping would then undo, so that slow scrolling never
// moved the slider.
void SpeedSlider::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // Scrolling up or to the right raises the slider, as in QAbstractSlider.
  int delta = angle.y() != 0 ? angle.y() : -angle.x();
  if (event->inverted()) delta = -delta;
  wheel_delta_ += delta;
  const int notches = wheel_delta_ / wheel_notch;
  wheel_delta_ %= wheel_notch;
  if (notches != 0) setSliderPosition(value() + notches * step);
  event->accept();
}
