#include "ui/repeat_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
using std::chrono::milliseconds;

constexpr int first_repeat_ms = 600;
constexpr int quick_first_repeat_ms = 200;
constexpr int repeat_interval_ms = 100;
constexpr milliseconds long_press{500};

// The keys with which QAbstractButton presses a focused button.
bool is_press_key(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
         !event->isAutoRepeat();
}
}  // namespace

RepeatButton::RepeatButton(QWidget* parent) : PictureButton(parent) {
  setAutoRepeat(true);
  setAutoRepeatDelay(first_repeat_ms);
  setAutoRepeatInterval(repeat_interval_ms);
  // Before Qt looks for a shortcut it offers each key to the focused widget
  // as a ShortcutOverride, which tells whether the key is held.
  qApp->installEventFilter(this);
}

void RepeatButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) begin_press();
  PictureButton::mousePressEvent(event);
}

void RepeatButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) end_press();
  PictureButton::mouseReleaseEvent(event);
}

void RepeatButton::keyPressEvent(QKeyEvent* event) {
  if (is_press_key(event)) begin_press();
  PictureButton::keyPressEvent(event);
}

void RepeatButton::keyReleaseEvent(QKeyEvent* event) {
  if (is_press_key(event)) end_press();
  PictureButton::keyReleaseEvent(event);
}

void RepeatButton::focusOutEvent(QFocusEvent* event) {
  // QAbstractButton lets go of the press when the focus leaves.
  end_press();
  PictureButton::focusOutEvent(event);
}

void RepeatButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) end_press();
  PictureButton::changeEvent(event);
}

bool RepeatButton::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && !shortcut().isEmpty()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) == shortcut())
      shortcut_key_repeated_ = key->isAutoRepeat();
  }
  return false;
}

bool RepeatButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    if (!shortcut_key_repeated_)
      shortcut_repeats_ = repeat_on_press_;
    else if (!shortcut_repeats_)
      return true;
  }
  return PictureButton::event(event);
}

// Called just before QAbstractButton puts the button down, which starts its
// repeat timer from these settings. A button already down is in a press that
// goes on, and setAutoRepeat would stop that press's repeats at once.
void RepeatButton::begin_press() {
  if (isDown()) return;
  setAutoRepeat(repeat_on_press_);
  setAutoRepeatDelay(long_repeating_press_seen_ ? quick_first_repeat_ms : first_repeat_ms);
  setAutoRepeatInterval(repeat_interval_ms);
  if (repeat_on_press_) {
    repeating_press_start_ = clock_();
  } else {
    repeating_press_start_.reset();
  }
}

void RepeatButton::end_press() {
  if (!repeating_press_start_) return;
  if (clock_() - *repeating_press_start_ >= long_press) long_repeating_press_seen_ = true;
  repeating_press_start_.reset();
}
