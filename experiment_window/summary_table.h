#pragma once

// The summary table of the Experiments window: for each setting a row of its
// runs and under it, in italics, a row of its exact law.

#include <vector>

#include "experiment/exact_law.h"
#include "experiment/results.h"

class QTableWidget;

// The rows of a setting: its runs', then its exact law's.
inline constexpr int rows_per_setting = 2;

// Fills table with two rows per summary. The first: % Mutations,
// Offspring, Runs, Reached (the share of runs that reached the phrase),
// Stopped (the runs that stopped at the generation limit), then the
// generations needed by the runs that reached the phrase: Mean, Median,
// 10 %, 90 %, Fewest and Most, each "–" where no run reached it. The second
// says "Exact" under Runs and gives the same figures by the setting's law
// in laws (one per setting of the plan), the stopped runs as those expected
// of as many runs, and no Fewest and Most; "…" in each while laws is null.
void fill_summary_table(QTableWidget& table, const ExperimentResults& results,
                        const std::vector<SettingSummary>& summaries,
                        const std::vector<LawSummary>* laws);
