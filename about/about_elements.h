#pragma once

// The kinds of element the About window needs beyond Qt's own widgets.

#include <QGraphicsBlurEffect>
#include <QSvgRenderer>
#include <QWidget>

// An SVG picture fitted to the widget and turned clockwise about the widget's
// centre. Ignores the mouse.
class TurningImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double angle READ angle WRITE set_angle)

 public:
  explicit TurningImage(QWidget* parent = nullptr);

  // Returns false when `path` holds no readable SVG picture.
  bool set_picture(const QString& path);
  double angle() const { return angle_; }  // degrees
  void set_angle(double degrees);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer picture_;
  double angle_ = 0;
};

// A Gaussian blur whose strength is given as an amount from 0 up. Qt blurs
// nothing below a radius of 1, so amounts under 1 leave the picture sharp;
// amount 3 is a mild blur that is clearly visible.
class GaussianBlurEffect : public QGraphicsBlurEffect {
  Q_OBJECT
  Q_PROPERTY(double amount READ amount WRITE set_amount)

 public:
  // Blur radius in pixels per unit of amount.
  static constexpr double radius_per_amount = 1.0;

  explicit GaussianBlurEffect(QObject* parent = nullptr);

  double amount() const { return amount_; }
  void set_amount(double amount);

 private:
  double amount_ = 0;
};

// A transparent box for elements that stand out of it. Qt clips a child to its
// parent's rectangle, so hold_children() grows the widget around the box until
// every child fits; the box is the widget's geometry less that overhang.
class OverhangBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double box_top READ box_top WRITE set_box_top)

 public:
  using QWidget::QWidget;

  // Grows the widget around its box to hold every child, moving the children
  // so that they keep their places relative to the box. Call it after the
  // children are placed.
  void hold_children();

  QRect box() const { return geometry().marginsRemoved(overhang_); }  // in the parent
  double box_top() const { return box().top(); }
  void set_box_top(double top);

 private:
  QMargins overhang_;
};
