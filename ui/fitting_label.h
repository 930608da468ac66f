#pragma once

// A label of fixed size whose one line of text is drawn smaller when it is
// wider than the label, as with a large system font, a zoom or a longer
// translation: the text is never cut.

#include <QLabel>

class FittingLabel : public QLabel {
  Q_OBJECT

 public:
  explicit FittingLabel(QWidget* parent = nullptr);

  // The label's font, made smaller while the text is wider than the label.
  QFont fitted_font() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
