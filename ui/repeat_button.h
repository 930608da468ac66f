#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "ui/picture_button.h"

// A picture button that clicks repeatedly while it is held down. Whether a
// press repeats is decided when the press begins (a left mouse press, or
// Space on the focused button), so switching repeating off from inside a
// repeated click lets the held press go on and applies from the next press.
// The first repeat comes 600 ms into a press, or 200 ms once an earlier
// repeating press has been held for 500 ms; the next ones follow every 100 ms.
// Releasing the button over it clicks it once more, as for any press.
//
// Its shortcut key, held down, clicks it again at the keyboard's repeat rate
// (at most every 100 ms, the length of a shortcut's click) when the press of
// the key began with repeating on, and only once otherwise.
class RepeatButton : public PictureButton {
  Q_OBJECT

 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // A monotonic clock that times the presses.
  using Clock = std::function<TimePoint()>;

  explicit RepeatButton(QWidget* parent = nullptr);

  // On when the button is created.
  bool repeats_on_press() const { return repeat_on_press_; }
  // Governs the presses that begin after the call, never the one held now.
  void set_repeat_on_press(bool on) { repeat_on_press_ = on; }

  // Replaces std::chrono::steady_clock as the clock that times presses.
  void set_clock(Clock clock) { clock_ = std::move(clock); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void begin_press();
  void end_press();

  Clock clock_ = &std::chrono::steady_clock::now;
  bool repeat_on_press_ = true;
  bool long_repeating_press_seen_ = false;
  std::optional<TimePoint> repeating_press_start_;
  bool shortcut_key_repeated_ = false;  // the newest press of the shortcut key repeats a held one
  bool shortcut_repeats_ = true;        // the held shortcut key clicks again
};
