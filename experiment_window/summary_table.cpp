#include "experiment_window/summary_table.h"

#include <QCoreApplication>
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

QTableWidgetItem* cell(const QString& text, const QString& tip = {}) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  item->setToolTip(tip);
  return item;
}

QStringList headers() {
  return {QCoreApplication::translate("SummaryTable", "% Mutations"),
          QCoreApplication::translate("SummaryTable", "Offspring"),
          QCoreApplication::translate("SummaryTable", "Runs"),
          QCoreApplication::translate("SummaryTable", "Reached"),
          QCoreApplication::translate("SummaryTable", "Stopped"),
          QCoreApplication::translate("SummaryTable", "Mean"),
          QCoreApplication::translate("SummaryTable", "Median"),
          QCoreApplication::translate("SummaryTable", "10 %"),
          QCoreApplication::translate("SummaryTable", "90 %"),
          QCoreApplication::translate("SummaryTable", "Fewest"),
          QCoreApplication::translate("SummaryTable", "Most")};
}

QStringList header_tips() {
  const QString needed = QCoreApplication::translate(
      "SummaryTable", "Generations needed by the runs that reached the phrase");
  return {QString(),
          QString(),
          QCoreApplication::translate("SummaryTable", "Runs done at this setting"),
          QCoreApplication::translate("SummaryTable", "Share of the runs that reached the phrase"),
          QCoreApplication::translate("SummaryTable",
                                      "Runs that stopped at the generation limit short of the "
                                      "phrase"),
          needed,
          needed,
          needed,
          needed,
          needed,
          needed};
}

// The texts of one row; the generations needed are "–" when no run reached
// the phrase.
QStringList row_texts(const RunSettings& settings, const Summary& summary) {
  const QLocale locale;
  QStringList texts = {locale.toString(settings.mutation_percent),
                       locale.toString(settings.offspring_count),
                       locale.toString(static_cast<qlonglong>(summary.runs)),
                       QCoreApplication::translate("SummaryTable", "%1 %")
                           .arg(locale.toString(summary.reached_share() * 100, 'f', 1)),
                       locale.toString(static_cast<qlonglong>(summary.stopped))};
  if (summary.reached == 0) {
    for (int i = 0; i < 6; ++i) texts << QStringLiteral("–");
    return texts;
  }
  texts << decimal(summary.mean) << decimal(summary.median) << decimal(summary.percentile_10)
        << decimal(summary.percentile_90) << locale.toString(summary.fewest)
        << locale.toString(summary.most);
  return texts;
}
}  // namespace

void fill_summary_table(QTableWidget& table, const ExperimentResults& results,
                        const std::vector<SettingSummary>& summaries) {
  const QStringList titles = headers();
  const QStringList tips = header_tips();
  table.clear();
  table.setColumnCount(static_cast<int>(titles.size()));
  for (int column = 0; column < titles.size(); ++column) {
    auto* header = new QTableWidgetItem(titles[column]);
    header->setToolTip(tips[column]);
    table.setHorizontalHeaderItem(column, header);
  }
  table.setRowCount(static_cast<int>(summaries.size()));
  for (int row = 0; row < table.rowCount(); ++row) {
    const SettingSummary& entry = summaries[static_cast<std::size_t>(row)];
    const QStringList texts = row_texts(results.plan.settings[entry.setting], entry.summary);
    for (int column = 0; column < table.columnCount(); ++column)
      table.setItem(row, column, cell(texts[column], tips[column]));
  }
  table.verticalHeader()->setVisible(false);
  // Every column as wide as its title and figures, so that none is cut on a
  // small screen.
  QHeaderView* header = table.horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setStretchLastSection(false);
}
