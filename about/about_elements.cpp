/*
 * Paints a picture turned by an angle, maps a blur amount to a radius and places a box whose
 * widget may reach beyond it. Each property setter applies its value or asks for a repaint, so an
 * animation can drive it directly. set_box_top() allows for the overhang that hold_children() has
 * added up.
 */
#include "about/about_elements.h"

#include <QPainter>

TurningImage::TurningImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  picture_.setAspectRatioMode(Qt::KeepAspectRatio);
}

bool TurningImage::set_picture(const QString& path) {
  const bool loaded = picture_.load(path);
  update();
  return loaded;
}

void TurningImage::set_angle(double degrees) {
  angle_ = degrees;
  update();
}

void TurningImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  painter.translate(centre);
  painter.rotate(angle_);
  painter.translate(-centre);
  picture_.render(&painter, rect());
}

GaussianBlurEffect::GaussianBlurEffect(QObject* parent) : QGraphicsBlurEffect(parent) {
  setBlurHints(QGraphicsBlurEffect::QualityHint);
  set_amount(amount_);
}

void GaussianBlurEffect::set_amount(double amount) {
  amount_ = amount;
  setBlurRadius(amount * radius_per_amount);
}

void OverhangBox::hold_children() {
  // Including rect() keeps the margins from going negative: a child at x = -10 gives a left margin
  // of 10 and moves to 0, and a repeated call adds nothing.
  const QRect needed = childrenRect() | rect();
  const QMargins grow(-needed.left(), -needed.top(), needed.right() - rect().right(),
                      needed.bottom() - rect().bottom());
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    child->move(child->pos() + QPoint(grow.left(), grow.top()));
  overhang_ += grow;
  setGeometry(geometry().marginsAdded(grow));
}

void OverhangBox::set_box_top(double top) {
  move(x(), qRound(top) - overhang_.top());
}
