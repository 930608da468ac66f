#pragma once

// A visible focus for every control of every window: a ring two pixels wide
// along the inner edge of the widget that has the keyboard focus, in the
// palette's highlight colour where that stands out at 3:1 or more from the
// widget's own colours, in its text colour where it does not. Some styles
// draw no focus at all on views and picture buttons, or draw it faintly.
//
// The ring shows once the keyboard is used and hides when the mouse is
// pressed, until the next key: a pointer shows where a click went. It lies
// over the widget, inside it, so that no page or frame clips it, and screen
// readers do not meet it.

#include <QColor>
#include <QObject>
#include <QPointer>

class QFocusFrame;
class QPalette;
class QWidget;

class FocusRing : public QObject {
 public:
  // Watches the application's focus and input from now on.
  FocusRing();
  ~FocusRing() override;

  // The ring's colour on a widget of that palette.
  static QColor colour(const QPalette& palette);

  static constexpr int width = 2;

  // The ring as it stands now, for tests; null before the first key.
  QWidget* ring() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(QWidget* focus);
  void place();

  QPointer<QWidget> focus_;
  QPointer<QFocusFrame> ring_;
  bool keyboard_used_ = false;
};
