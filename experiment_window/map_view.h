#pragma once

// The Map tab's picture: the generations a run needs on average with no
// limit, over % Mutations 1 to 100 (upwards) and Offspring 1 to 10,000
// (across), both on logarithmic axes, as colours with their scale beside
// them; a black bar marks each offspring count's fastest rate, a ring the
// current setting.

#include <QWidget>

#include "experiment/law_map.h"
#include "experiment/plan.h"

class LawMapView : public QWidget {
  Q_OBJECT

 public:
  explicit LawMapView(QWidget* parent = nullptr);

  // Draws map, which has at least one row and one column, in place of the
  // note that it is being computed.
  void set_map(LawMap map);
  bool has_map() const { return !map_.expected.empty(); }
  const LawMap& map() const { return map_; }

  // Marks settings; offspring counts beyond the map sit at its edge.
  void set_current(const RunSettings& settings);
  const RunSettings& current() const { return current_; }

  // The colour of a cell of expected generations: from light for the fewest
  // to dark at 10^8, and grey beyond, where a run practically never ends.
  static QColor colour_of(double expected_generations);

  QSize minimumSizeHint() const override { return {420, 260}; }
  QSize sizeHint() const override { return {720, 420}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRectF plot_area() const;
  QRectF scale_area() const;
  double x_of(double offspring) const;
  double y_of(double percent) const;
  // The column and row under point, or -1.
  int column_at(QPointF point) const;
  int row_at(QPointF point) const;

  void draw_cells(QPainter& painter) const;
  void draw_axes(QPainter& painter) const;
  void draw_scale(QPainter& painter) const;
  void draw_marks(QPainter& painter) const;

  LawMap map_;
  RunSettings current_;
};

// What the map says about settings, in rich text: the generations a run of
// them needs on average with no limit, and the fastest rate for their
// offspring count. Computes the law of settings' offspring count at every
// percentage, a few milliseconds.
QString map_caption_html(const RunSettings& settings);
