#pragma once

// The texts the Experiments window shows beside its charts.

#include <QString>

#include "experiment/experiment.h"
#include "experiment/plan.h"
#include "experiment/statistics.h"

// value in rich text: plain digits below a million, else one decimal and a
// power of ten, as "1.2 &times; 10<sup>40</sup>".
QString scientific_html(double value);

// What blind chance would need against what the runs of settings achieved:
// the offspring they bred for each run that reached the phrase, the stopped
// runs' offspring included; when no run reached it, says so instead.
QString blind_chance_html(const Summary& summary, const RunSettings& settings);

// "2,345 of 10,000 runs, 3 s left" while an experiment runs.
QString progress_text(const Progress& progress, double elapsed_seconds);

// The histogram's title for settings: "Generations needed at 5 % mutations,
// 100 offspring, limit 100".
QString settings_text(const RunSettings& settings);

// The title of a saved chart of plan's runs, two lines: the settings, each
// swept one as its range ("1 to 20 % mutations, 100 offspring, limit 100"),
// then the runs and the seed ("Runs: 10,000, seed 11"; for a sweep "Runs:
// 500 at each of 20 settings, seed 11"). Without a plan, for a Map saved
// before any runs, what the Map shows.
QString saved_chart_title(const ExperimentPlan* plan);
