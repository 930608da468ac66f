#pragma once

// The rows of an experiment as comma-separated values, one line per run in
// run order. reached_target is 1 or 0.

#include <ostream>
#include <string_view>

#include "experiment/results.h"

inline constexpr std::string_view csv_header =
    "run,mutation_percent,offspring,max_generations,generations,reached_target";

// Writes the header line and then one line per run of results.
void write_csv(std::ostream& out, const ExperimentResults& results);
