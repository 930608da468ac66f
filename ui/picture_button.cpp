#include "ui/picture_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr QRect picture_rect{7, 2, 26, 26};
constexpr int caption_margin = 8;
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {
  renderer_.setAspectRatioMode(Qt::KeepAspectRatio);
}

void PictureButton::set_picture(const QString& path) {
  picture_ = path;
  renderer_.load(path);
  update();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }

  if (renderer_.isValid()) renderer_.render(&painter, picture_rect);

  const QRect caption_rect = rect().adjusted(0, 0, -caption_margin, 0);
  painter.drawItemText(caption_rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextShowMnemonic,
                       palette(), isEnabled(), text(), QPalette::ButtonText);
}
