#pragma once

// Keeps the texts of a tab bar whose tabs have a fixed width whole: while a
// text is wider than its tab, the bar draws them all in a smaller font.

#include <QFont>
#include <QObject>

class QTabBar;

class TabTextFit : public QObject {
  Q_OBJECT

 public:
  // Fits the texts now and whenever the bar is given a new font.
  explicit TabTextFit(QTabBar& bar);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QTabBar& bar_;
  QFont natural_font_;
  bool fitting_ = false;  // the bar's font is being changed here
};
