#pragma once

#include <QSlider>

// The horizontal speed slider: 0 to 100, starting at 50, always at a multiple
// of 10. A position set with the mouse (a press on the groove, which moves the
// handle there, a drag of the handle, the wheel) snaps to the nearest multiple,
// a halfway one to the even count of tens (45 to 40, 55 to 60). Left and Up
// lower it by 10, Right and Down raise it by 10, Home and End move it to 0 and
// 100; every other key, Page Up and Page Down among them, goes to the parent.
class SpeedSlider : public QSlider {
  Q_OBJECT

 public:
  explicit SpeedSlider(QWidget* parent = nullptr);

  // One of 0, 10, 20, ..., 100.
  double speed_value() const { return value(); }

 signals:
  // Once for every new multiple of 10 the slider reaches, while it is dragged
  // too; never twice in a row for the same value.
  void speed_changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void snap_position();
  void on_value_changed(int new_value);

  int reported_value_ = 50;
  int wheel_delta_ = 0;
};
