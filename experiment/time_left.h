#pragma once

// How long an experiment still needs, estimated from how far it has come.

#include <optional>
#include <string>

#include "experiment/experiment.h"

// The seconds left if the remaining runs go as fast as those done in
// elapsed_seconds; nothing before the first run is done.
std::optional<double> seconds_left(const Progress& progress, double elapsed_seconds);

// A duration rounded up to whole seconds: "5 s", "3 min 20 s", "2 h 05 min".
std::string duration_text(double seconds);
