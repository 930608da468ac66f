#include "ui/number_field.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
constexpr int text_margin = 2;     // QLineEdit's own, on each side of the text
constexpr int smallest_pixels = 4;
constexpr int narrowest_stretch = 70;  // percent of the font's width
constexpr int digits_kept_whole = 7;
}  // namespace

NumberField::NumberField(QWidget* parent) : QLineEdit(parent), natural_font_(font()) {
  connect(this, &QLineEdit::textChanged, this, &NumberField::fit_text);
}

// What the text may cover, as the line edit counts before it scrolls: the
// field inside its frame, less the margins and the caret.
qreal NumberField::text_room() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const QMargins margins = textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * text_margin - 1;
}

// The natural font while the text fits; else narrower, down to 70 %, then
// smaller, down to 4 pixels, until its first seven characters fit.
QFont NumberField::fitting_font() const {
  const QString shown = text().left(digits_kept_whole);
  const auto fits = [&](const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(shown) <= text_room();
  };
  if (fits(natural_font_)) return natural_font_;
  QFont font = natural_font_;
  const int natural_pixels = QFontInfo(natural_font_).pixelSize();
  for (int pixels = natural_pixels; pixels >= smallest_pixels; --pixels) {
    font.setPixelSize(pixels);
    for (int stretch = 90; stretch >= narrowest_stretch; stretch -= 10) {
      font.setStretch(stretch);
      if (fits(font)) return font;
    }
  }
  return font;
}

void NumberField::fit_text() {
  const QFont fitted = fitting_font();
  if (fitted != font()) {
    fitting_ = true;
    setFont(fitted);
    fitting_ = false;
  }
  const bool whole = shows_whole_text();
  if (toolTip() == own_tooltip_) {
    own_tooltip_ = fitted == natural_font_ && whole ? QString() : text();
    setToolTip(own_tooltip_);
  }
  update();
}

bool NumberField::shows_whole_text() const {
  return QFontMetricsF(font()).horizontalAdvance(text()) <= text_room();
}

QString NumberField::shown_text() const {
  if (hasFocus() || shows_whole_text()) return text();
  return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, static_cast<int>(text_room()));
}

void NumberField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && !fitting_) {
    natural_font_ = font();
    fit_text();
  }
  if (event->type() == QEvent::StyleChange) fit_text();
}

void NumberField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  fit_text();
}

void NumberField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  update();
}

void NumberField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  update();
}

// While it is not edited, a text too long for the field is drawn from its
// first digit, ending in an ellipsis; the line edit would show its end.
void NumberField::paintEvent(QPaintEvent* event) {
  if (hasFocus() || shows_whole_text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const QRect line = contents.marginsRemoved(textMargins()).adjusted(text_margin, 0, -text_margin, 0);
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown_text());
}
