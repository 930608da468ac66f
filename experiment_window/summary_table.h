#pragma once

// The summary table of the Experiments window: a row for each setting.

#include <vector>

#include "experiment/statistics.h"

class QTableWidget;

// Fills table with one row per summary: % Mutations, Offspring, Runs,
// Reached (the share that reached the target), Mean, Median, 10 %, 90 %,
// Min and Max.
void fill_summary_table(QTableWidget& table, const ExperimentResults& results,
                        const std::vector<SettingSummary>& summaries);
