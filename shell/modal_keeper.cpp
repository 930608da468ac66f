/*
 * Passes activation from a blocked window on to the active modal one, and lets every event
 * continue to its receiver.
 */
#include "shell/modal_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

bool ModalKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowActivate) return false;
  auto* window = qobject_cast<QWidget*>(watched);
  QWidget* modal = QApplication::activeModalWidget();
  // Activating the modal window sends it this event too; the last test ends the chain there.
  if (window == nullptr || !window->isWindow() || modal == nullptr || modal == window) return false;
  // Clears only the minimised bit, so a maximised window comes back maximised.
  if (modal->isMinimized()) modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
  modal->raise();
  modal->activateWindow();
  return false;
}
