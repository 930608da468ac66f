#pragma once

// The summary table of the Experiments window: a row for each setting.

#include "experiment/results.h"

class QTableWidget;

// Fills table with one row per summary: % Mutations,
// Offspring, Runs, Reached (the share of runs that reached the phrase),
// Stopped (the runs that stopped at the generation limit), then the
// generations needed by the runs that reached the phrase: Mean, Median,
// 10 %, 90 %, Fewest and Most, each "–" where no run reached it.
void fill_summary_table(QTableWidget& table, const ExperimentResults& results,
                        const std::vector<SettingSummary>& summaries);
