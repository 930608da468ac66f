#pragma once

// Speaks a message through the screen reader without moving the focus: an
// invisible widget that screen readers meet as a notification, named by the
// message and shown anew for each one, which is what they speak at once.

#include <QWidget>

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Makes `message` the notification's name and shows it.
  void say(const QString& message);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
