/*
 * Shrinks a tab bar's font until its widest text fits, watching the bar's events to fit again
 * after font, style or layout changes. Each fit starts from the natural font, so the text can also
 * grow back.
 */
#include "ui/tab_text_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTabBar>

namespace {
constexpr int smallest_pixels = 5;
constexpr int text_margin = 3;  // between a text and its tab's edge, each side
}  // namespace

TabTextFit::TabTextFit(QTabBar& bar) : QObject(&bar), bar_(bar), natural_font_(bar.font()) {
  bar.installEventFilter(this);
  fit();
}

void TabTextFit::fit() {
  const auto all_fit = [this](const QFont& font) {
    for (int i = 0; i < bar_.count(); ++i) {
      const qreal room = bar_.tabRect(i).width() - 2 * text_margin;
      if (QFontMetricsF(font).horizontalAdvance(bar_.tabText(i)) > room) return false;
    }
    return true;
  };
  QFont font = natural_font_;
  // Goes down a pixel at a time and stops at the smallest size even if a text is still too wide.
  for (int pixels = QFontInfo(font).pixelSize(); pixels > smallest_pixels && !all_fit(font);
       --pixels)
    font.setPixelSize(pixels - 1);
  if (font == bar_.font()) return;
  // Without this flag the filter would take the shrunken font for the natural one.
  fitting_ = true;
  bar_.setFont(font);
  fitting_ = false;
}

bool TabTextFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &bar_ && !fitting_) {
    if (event->type() == QEvent::FontChange) natural_font_ = bar_.font();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutRequest)
      fit();
  }
  return false;
}
