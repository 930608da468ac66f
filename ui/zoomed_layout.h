#pragma once

// Scales a window as one picture: the position and size of every control,
// every font, the sizes in its style sheets, its icons and the looks of the
// controls that draw themselves (Zoomable), from the layout it has when it is
// recorded, which is its 100 %.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class ZoomedStyle;

class ZoomedLayout {
 public:
  // Records window and every widget in it as they stand. A widget that a
  // layout places keeps being placed by it; one placed by hand is scaled in
  // the coordinates of fixed_area, whose size is fixed.
  ZoomedLayout(QWidget& window, QWidget& fixed_area);
  ~ZoomedLayout();

  // Scales everything recorded by zoom from its 100 %; 1 gives back the
  // recorded layout exactly.
  void apply(qreal zoom);
  qreal zoom() const { return zoom_; }

 private:
  struct Record {
    QPointer<QWidget> widget;
    std::optional<QRect> area_rect;  // in fixed_area's coordinates, when placed by hand
    QFont font;
    bool own_font = false;  // set on the widget rather than inherited
    QString style_sheet;
    std::optional<QSize> icon_size;
  };
  void record(QWidget& widget);
  void restyle(const Record& record);
  void set_font(const Record& record);
  void place(const Record& record);

  QWidget& window_;
  QWidget& fixed_area_;
  QSize fixed_size_;
  bool window_font_set_ = false;
  QFont window_font_;
  std::vector<Record> records_;
  std::unique_ptr<ZoomedStyle> style_;
  qreal zoom_ = 1;
};
