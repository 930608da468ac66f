#pragma once

// A settings field that shows the whole of a number up to seven digits in its
// fixed width: a long text is drawn narrower and then smaller. A longer one
// shows its leading digits with an ellipsis at the right end while the field
// is not being edited; its tooltip then gives the whole text, as its
// accessible value always does.

#include <QLineEdit>

class NumberField : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberField(QWidget* parent = nullptr);

  // Whether the whole text is in view at the field's present font.
  bool shows_whole_text() const;
  // What the field shows: its text, or while it is not edited and the text
  // is too long, the first digits that fit and an ellipsis.
  QString shown_text() const;
  // The font the field has been given, by the window or its zoom; the
  // field draws a long text in a narrower or smaller one.
  QFont natural_font() const { return natural_font_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal text_room() const;
  QFont fitting_font() const;
  void fit_text();

  QFont natural_font_;
  bool fitting_ = false;    // the field is changing its own font
  QString own_tooltip_;     // the tooltip the field last gave itself
};
