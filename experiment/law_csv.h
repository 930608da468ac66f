#pragma once

// The exact law (experiment/exact_law.h) as comma-separated values: for one
// setting a line per generation, for a sweep a line per setting. Chances and
// generations are written with 12 significant digits.

#include <ostream>
#include <string_view>

#include "experiment/plan.h"

inline constexpr std::string_view law_generations_header = "generations,probability,cumulative";
inline constexpr std::string_view law_settings_header =
    "mutation_percent,offspring,max_generations,reached_by_limit,expected_generations";

// Writes law_generations_header and then, for every generation g from 1 to
// settings.max_generations, g, the chance of reaching the target at g and
// that of reaching it by g. Stops as soon as out fails; returns whether out
// took every line.
bool write_law_generations(std::ostream& out, const RunSettings& settings);

// Writes the line of one setting under law_settings_header: the chance of
// reaching the target by the limit, and the generations expected with no
// limit.
void write_law_setting(std::ostream& out, const RunSettings& settings);
