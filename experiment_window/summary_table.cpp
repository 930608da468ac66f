#include "experiment_window/summary_table.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <cmath>

namespace {
// Whole numbers without decimals, others with one.
QString decimal(double value) {
  const double rounded = std::round(value * 10) / 10;
  return QLocale().toString(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}
}  // namespace

void fill_summary_table(QTableWidget& table, const ExperimentResults& results,
                        const std::vector<SettingSummary>& summaries) {
  const QStringList headers = {QStringLiteral("% Mutations"), QStringLiteral("Offspring"),
                               QStringLiteral("Runs"),        QStringLiteral("Reached"),
                               QStringLiteral("Mean"),        QStringLiteral("Median"),
                               QStringLiteral("10 %"),        QStringLiteral("90 %"),
                               QStringLiteral("Min"),         QStringLiteral("Max")};
  table.clear();
  table.setColumnCount(static_cast<int>(headers.size()));
  table.setHorizontalHeaderLabels(headers);
  table.setRowCount(static_cast<int>(summaries.size()));
  const QLocale locale;
  for (int row = 0; row < table.rowCount(); ++row) {
    const SettingSummary& entry = summaries[static_cast<std::size_t>(row)];
    const RunSettings& settings = results.plan.settings[entry.setting];
    const Summary& summary = entry.summary;
    const QString cells[] = {
        locale.toString(settings.mutation_percent),
        locale.toString(settings.offspring_count),
        locale.toString(static_cast<qlonglong>(summary.runs)),
        locale.toString(summary.reached_share() * 100, 'f', 1) + QStringLiteral(" %"),
        decimal(summary.mean),
        decimal(summary.median),
        decimal(summary.percentile_10),
        decimal(summary.percentile_90),
        locale.toString(summary.minimum),
        locale.toString(summary.maximum)};
    for (int column = 0; column < table.columnCount(); ++column)
      table.setItem(row, column, cell(cells[column]));
  }
  table.verticalHeader()->setVisible(false);
  QHeaderView* header = table.horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Stretch);
  // The settings' columns fit their longer titles; the figures share the rest.
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}
