/*
 * Fills a table with a pair of rows for each summarised setting: the figures of its runs and, in
 * italics below, those of the exact law. Each row is first made as a list of texts and then turned
 * into cells, with headers, tooltips and both kinds of row matched by position alone. The lists
 * must therefore keep the same eleven columns in the same order, and a column added to one has to
 * be added to all.
 */
#include "experiment_window/summary_table.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <cmath>

namespace {
// Whole numbers without decimals, others with one.
QString decimal(double value) {
  // Rounded before the test for a whole number, so that 2.96 shows as 3 and not as 3.0, while
  // 12.34 shows as 12.3.
  const double rounded = std::round(value * 10) / 10;
  return QLocale().toString(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

// The item has no owner yet; setItem hands it to the table.
QTableWidgetItem* cell(const QString& text, const QString& tip = {}) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  item->setToolTip(tip);
  return item;
}

QString share_text(double share) {
  // Below this the one decimal would round to 0.0 and make a rare success look impossible. 0.0004
  // gives "< 0.1 %", and so does 0 itself. Only the law's shares come through here; the share of
  // the runs is written as it is.
  if (share < 0.0005) return QCoreApplication::translate("SummaryTable", "< 0.1 %");
  return QCoreApplication::translate("SummaryTable", "%1 %")
      .arg(QLocale().toString(share * 100, 'f', 1));
}

// The texts of the exact row under a setting's row, for the same number of
// runs; "…" while the law is being computed.
QStringList exact_row_texts(const RunSettings& settings, const Summary& summary,
                            const LawSummary* law) {
  const QLocale locale;
  QStringList texts = {locale.toString(settings.mutation_percent),
                       locale.toString(settings.offspring_count),
                       QCoreApplication::translate("SummaryTable", "Exact")};
  if (law == nullptr) {
    // Eight marks after the three texts above make up the eleven columns.
    for (int i = 0; i < 8; ++i) texts << QStringLiteral("…");
    return texts;
  }
  // The law gives the stopped runs as a share, so it is scaled to the number of runs in the row
  // above: a share of 0.02 over 500 runs gives 10. The last two columns get dashes, as fewest and
  // most are figures of the runs only.
  texts << share_text(law->reached_share)
        << decimal(law->stopped_share * static_cast<double>(summary.runs)) << decimal(law->mean)
        << decimal(law->median) << decimal(law->percentile_10) << decimal(law->percentile_90)
        << QStringLiteral("–") << QStringLiteral("–");
  return texts;
}

QStringList exact_tips(const QStringList& tips) {
  QStringList exact = tips;
  // Positions 2 and 4 are the Runs and Stopped columns of headers(); moving a column there means
  // changing these numbers.
  exact[2] = QCoreApplication::translate(
      "SummaryTable",
      "The exact law of this setting: what its runs tend to as they grow in number");
  exact[4] = QCoreApplication::translate(
      "SummaryTable", "Runs expected to stop at the generation limit, of as many runs as above");
  return exact;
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
  // Shared by the last six columns, the ones that row_texts leaves as dashes when no run reached
  // the phrase.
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
  // Without a success there are no generations to describe, so six dashes follow the five texts
  // above and the row still has eleven.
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
                        const std::vector<SettingSummary>& summaries,
                        const std::vector<LawSummary>* laws) {
  const QStringList titles = headers();
  const QStringList tips = header_tips();
  const QStringList law_tips = exact_tips(tips);
  // Drops the old headers and items, so that the table can be filled again for other results.
  table.clear();
  table.setColumnCount(static_cast<int>(titles.size()));
  for (int column = 0; column < titles.size(); ++column) {
    auto* header = new QTableWidgetItem(titles[column]);
    header->setToolTip(tips[column]);
    table.setHorizontalHeaderItem(column, header);
  }
  // The loop writes to row and row + 1, so rows_per_setting must be at least 2, or the pairs would
  // overwrite each other.
  table.setRowCount(static_cast<int>(summaries.size()) * rows_per_setting);
  for (std::size_t index = 0; index < summaries.size(); ++index) {
    const SettingSummary& entry = summaries[index];
    // entry.setting is an index into the plan's settings, and below into laws as well, while index
    // only gives the place in the table. So laws needs an element at the plan's index of each
    // summarised setting, not one per summary in their order.
    const RunSettings& settings = results.plan.settings[entry.setting];
    const int row = static_cast<int>(index) * rows_per_setting;
    const QStringList texts = row_texts(settings, entry.summary);
    // A null laws means that the law isn't ready: the exact rows then show ellipses, and a later
    // call with the laws fills them in.
    const QStringList exact = exact_row_texts(settings, entry.summary,
                                              laws != nullptr ? &(*laws)[entry.setting] : nullptr);
    for (int column = 0; column < table.columnCount(); ++column) {
      table.setItem(row, column, cell(texts[column], tips[column]));
      QTableWidgetItem* law_cell = cell(exact[column], law_tips[column]);
      // Starts from the table's own font, so that the exact row differs in slant and not in size
      // or family.
      QFont italic = table.font();
      italic.setItalic(true);
      law_cell->setFont(italic);
      table.setItem(row + 1, column, law_cell);
    }
  }
  table.verticalHeader()->setVisible(false);
  // Every column as wide as its title and figures, so that none is cut on a
  // small screen.
  QHeaderView* header = table.horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setStretchLastSection(false);
}
