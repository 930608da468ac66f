#pragma once

// A modal window blocks every other window of the program. When the window
// manager minimises it on its own, nothing on screen leads back to it; so
// whenever a window that it blocks becomes active, the modal window is
// restored and takes the activation.

#include <QObject>

class ModalKeeper : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
