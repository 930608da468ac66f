#pragma once

// The exact law beside an experiment's runs: the summary's law for each of
// its settings and, for a sweep of one setting, the law at every value
// between the sweep's ends (experiment/law_curve.h).

#include <atomic>
#include <optional>
#include <vector>

#include "experiment/law_curve.h"
#include "experiment/plan.h"

struct ExperimentLaw {
  std::vector<LawSummary> settings;  // one per setting of the plan, in its order
  std::vector<LawPoint> curve;       // empty without a sweep
};

// The law of plan, whose settings sweep swept when it is given, on threads
// threads (1: on the calling thread). A set cancel, checked between
// settings, ends the work early with an empty law.
ExperimentLaw compute_experiment_law(const ExperimentPlan& plan, std::optional<SweptSetting> swept,
                                     int threads, const std::atomic<bool>* cancel = nullptr);
