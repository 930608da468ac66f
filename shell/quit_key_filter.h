#pragma once

// Ctrl+Q (Command+Q on macOS) with no other modifier ends the application
// from any of its windows, a modal one included, though no menu entry
// carries that shortcut.

#include <QObject>
#include <functional>

class QuitKeyFilter : public QObject {
 public:
  explicit QuitKeyFilter(std::function<void()> quit) : quit_(std::move(quit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> quit_;
};
