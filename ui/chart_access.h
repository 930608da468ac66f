#pragma once

// Charts as screen readers meet them: a chart, named as its view, described
// by a sentence on what it shows, holding its data as a table that they can
// read cell by cell, each cell with its column's header. A chart view is met
// so once a ChartText has been made for it; a view without one is a chart
// with nothing to read.
//
// With the focus on the chart, the arrow keys walk the table's cells (Up and
// Down a row, Left and Right a column, Page Up and Page Down ten rows, Home
// and End to the first and last row), and the cell reached takes the focus
// of screen readers, which read it with its header.

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class QChartView;

class ChartText : public QObject {
  Q_OBJECT

 public:
  // Becomes a child of `chart`. `table_name` names the table of its data.
  ChartText(QChartView& chart, QString table_name);
  ~ChartText() override;

  QChartView& chart() const { return chart_; }
  const QString& table_name() const { return table_name_; }

  // What the chart shows, in one sentence.
  virtual QString summary() const = 0;
  // The table: its column headers, its rows, the text of a cell.
  virtual QStringList headers() const = 0;
  virtual int rows() const = 0;
  virtual QString cell(int row, int column) const = 0;

  // The cell the arrow keys reached: row -1 before any.
  int current_row() const { return current_row_; }
  int current_column() const { return current_column_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool walk(int key);
  friend class ChartInterface;
  friend class ChartTableInterface;
  QChartView& chart_;
  QString table_name_;
  // Interfaces handed out for the table and its cells, by row and column (row
  // -1 for the headers); deleted with the text.
  std::map<std::pair<int, int>, unsigned> cells_;
  unsigned table_ = 0;
  int current_row_ = -1;
  int current_column_ = 0;
};

// A ChartText whose sentence and table are given whole, anew for each chart.
class FixedChartText : public ChartText {
 public:
  using ChartText::ChartText;

  void set(QString summary, QStringList headers, std::vector<QStringList> rows);

  QString summary() const override { return summary_; }
  QStringList headers() const override { return headers_; }
  int rows() const override { return static_cast<int>(rows_.size()); }
  QString cell(int row, int column) const override;

 private:
  QString summary_;
  QStringList headers_;
  std::vector<QStringList> rows_;
};
