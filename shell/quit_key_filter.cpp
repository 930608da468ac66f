/*
 * Calls quit_ on a Ctrl+Q key press and consumes it, so the focused widget does not see it.
 */
#include "shell/quit_key_filter.h"

#include <QKeyEvent>

bool QuitKeyFilter::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag would otherwise spoil the exact comparison below.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() != Qt::Key_Q || modifiers != Qt::ControlModifier) return false;
  quit_();
  return true;
}
