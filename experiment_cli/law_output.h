#pragma once

// vorlix-experiment --law: the exact law of the settings as CSV
// (experiment/law_csv.h).

#include <ostream>

#include "experiment_cli/options.h"

// Writes the law of plan's one setting generation by generation, or with a
// sweep one line per setting in sweep order (the percentages outer), those
// computed on threads threads a batch at a time. Stops as soon as out fails.
void write_law(std::ostream& out, const LawPlan& plan, int threads);
