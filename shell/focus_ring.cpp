#include "shell/focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance and contrast ratio, from 1 to 21.
double luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// A focus frame, which screen readers and Qt's own focus handling pass over,
// painted as a ring by the watcher.
class Ring : public QFocusFrame {
 public:
  explicit Ring(QWidget* parent) : QFocusFrame(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const qreal half = FocusRing::width / 2.0;
    painter.setPen(QPen(FocusRing::colour(parentWidget()->palette()), FocusRing::width,
                        Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
  }
};

}  // namespace

FocusRing::FocusRing() {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

FocusRing::~FocusRing() {
  qApp->removeEventFilter(this);
  delete ring_;
}

// The highlight's hue, darkened on a light palette and lightened on a dark
// one until it stands out at 3:1 from every colour it may lie on: the
// window, a field's or a view's ground, a button, their borders, and the
// frames a style draws in the highlight colour, or a shade darker, round a
// focused field or a default button.
QColor FocusRing::colour(const QPalette& palette) {
  const QColor highlight = palette.color(QPalette::Highlight).toHsl();
  const QColor window = palette.color(QPalette::Window);
  const QColor grounds[] = {window,
                            palette.color(QPalette::Base),
                            palette.color(QPalette::Button),
                            palette.color(QPalette::Mid),
                            window.darker(140),
                            highlight,
                            highlight.darker(125)};
  const bool light = luminance(window) > 0.5;
  for (int step = 0; step <= 50; ++step) {
    const double lightness = highlight.lightnessF() + (light ? -0.02 : 0.02) * step;
    if (lightness < 0 || lightness > 1) break;
    const QColor ring =
        QColor::fromHslF(highlight.hslHueF(), highlight.hslSaturationF(), lightness).toRgb();
    if (std::all_of(std::begin(grounds), std::end(grounds),
                    [&](const QColor& ground) { return contrast(ring, ground) >= 3; }))
      return ring;
  }
  return palette.color(QPalette::WindowText);
}

QWidget* FocusRing::ring() const {
  return ring_;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!keyboard_used_) {
        keyboard_used_ = true;
        place();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (keyboard_used_) {
        keyboard_used_ = false;
        place();
      }
      break;
    case QEvent::Resize:
      if (watched == focus_) place();
      break;
    default:
      break;
  }
  return false;
}

void FocusRing::follow(QWidget* focus) {
  focus_ = focus;
  place();
}

// Menus and the lists of combo boxes, windows of their own, show their
// current entry already.
void FocusRing::place() {
  if (!keyboard_used_ || !focus_ || focus_->window()->windowType() == Qt::Popup) {
    if (ring_) ring_->hide();
    return;
  }
  if (!ring_ || ring_->parentWidget() != focus_) {
    delete ring_;
    ring_ = new Ring(focus_);
  }
  ring_->setGeometry(focus_->rect());
  ring_->raise();
  ring_->show();
}
