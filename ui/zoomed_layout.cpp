#include "ui/zoomed_layout.h"

#include <QAbstractButton>
#include <QLayout>
#include <QRegularExpression>
#include <cmath>

#include "ui/zoom_steps.h"
#include "ui/zoomable.h"
#include "ui/zoomed_style.h"

namespace {

int scaled_length(qreal length, qreal zoom) {
  return static_cast<int>(std::lround(length * zoom));
}

bool placed_by_a_layout(const QWidget& widget) {
  const QLayout* layout = widget.parentWidget() ? widget.parentWidget()->layout() : nullptr;
  return layout != nullptr && layout->indexOf(&widget) >= 0;
}

// Every "12px" of a style sheet, at zoom.
QString scaled_style_sheet(const QString& sheet, qreal zoom) {
  static const QRegularExpression length(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
  QString result;
  qsizetype copied = 0;
  for (const QRegularExpressionMatch& match : length.globalMatch(sheet)) {
    result += QStringView(sheet).mid(copied, match.capturedStart() - copied);
    result += QString::number(scaled_length(match.captured(1).toDouble(), zoom));
    result += QStringLiteral("px");
    copied = match.capturedEnd();
  }
  result += QStringView(sheet).mid(copied);
  return result;
}

}  // namespace

ZoomedLayout::ZoomedLayout(QWidget& window, QWidget& fixed_area)
    : window_(window),
      fixed_area_(fixed_area),
      fixed_size_(fixed_area.size()),
      window_font_set_(window.testAttribute(Qt::WA_SetFont)),
      window_font_(window.font()) {
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->window() == &window) record(*widget);
  }
}

ZoomedLayout::~ZoomedLayout() = default;

void ZoomedLayout::record(QWidget& widget) {
  Record entry{&widget, {}, widget.font(), widget.testAttribute(Qt::WA_SetFont),
               widget.styleSheet(), {}};
  if (widget.parentWidget() == &fixed_area_ && !placed_by_a_layout(widget))
    entry.area_rect = widget.geometry();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget);
      button && !button->icon().isNull())
    entry.icon_size = button->iconSize();
  records_.push_back(std::move(entry));
}

void ZoomedLayout::apply(qreal zoom) {
  Q_ASSERT(zoom > 0);
  zoom_ = zoom;
  // A style of its own for each zoom: the widgets measure again when it changes.
  std::unique_ptr<ZoomedStyle> old_style = std::move(style_);
  if (zoom != 1) style_ = std::make_unique<ZoomedStyle>(zoom);
  if (zoom == 1 && !window_font_set_)
    window_.setFont(QFont());
  else
    window_.setFont(zoomed_font(window_font_, zoom));
  fixed_area_.setFixedSize(zoomed_size(fixed_size_, zoom));
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) restyle(*record);
  for (const Record& record : records_) set_font(record);
  for (const Record& record : records_) place(record);
}

// Children before their parents: a tab widget lays out its tab bar again,
// by the tab bar's new size, when its own font changes after.
void ZoomedLayout::restyle(const Record& record) {
  QWidget* widget = record.widget;
  if (widget == nullptr) return;
  widget->setStyle(style_.get());
  if (!record.style_sheet.isEmpty())
    widget->setStyleSheet(zoom_ == 1 ? record.style_sheet
                                     : scaled_style_sheet(record.style_sheet, zoom_));
  if (record.icon_size) {
    auto* button = static_cast<QAbstractButton*>(widget);
    button->setIconSize(zoomed_size(*record.icon_size, zoom_));
  }
}

// Parents before their children. Every widget gets its font: those styled
// by a style sheet, and their parents, do not follow a parent's new font.
void ZoomedLayout::set_font(const Record& record) {
  QWidget* widget = record.widget;
  if (widget == nullptr) return;
  if (zoom_ == 1 && !record.own_font)
    widget->setFont(QFont());
  else
    widget->setFont(zoomed_font(record.font, zoom_));
}

void ZoomedLayout::place(const Record& record) {
  QWidget* widget = record.widget;
  if (widget == nullptr) return;
  if (record.area_rect) widget->setGeometry(zoomed_rect(*record.area_rect, zoom_));
  if (auto* zoomable = dynamic_cast<Zoomable*>(widget)) zoomable->set_zoom(zoom_);
}
