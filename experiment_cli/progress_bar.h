#pragma once

// The progress bar that vorlix-experiment draws on a terminal's standard
// error while it works.

#include <string>

#include "experiment/experiment.h"

// One line of the bar, for example
// "[##########                    ]  35%  700/2000 runs, 2 s left";
// the time left is missing until the first run is done.
std::string progress_line(const Progress& progress, double elapsed_seconds);
