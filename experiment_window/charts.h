#pragma once

// The Experiments window's two charts, built from an experiment's statistics.

#include <QString>
#include <vector>

#include "experiment/law_curve.h"
#include "experiment/law_histogram.h"
#include "experiment/statistics.h"

class QChart;

// Bars of the runs that reached the phrase per bin of generations, on a
// numeric generations axis, and after them, apart, a bar of the runs that
// stopped at the limit, labelled with it. With law, the runs it expects in
// each bin and at the limit are drawn over them as "Exact law".
QChart* make_histogram_chart(const Histogram& histogram, const QString& title,
                             const ExpectedHistogram* law = nullptr);

// One point of a sweep: the swept setting's value and the summary of its runs.
struct SweepPoint {
  double value = 0;
  Summary summary;
};

// Against the swept setting: the median generations needed by the runs that
// reached the phrase, within the band from their 10th to their 90th
// percentile, drawn only where at least half the runs reached it; where fewer
// did, the median stands as a grey ring ("Under half reached"), joined to
// nothing, since the few runs that reached the phrase there were the lucky
// ones. The generation limit is a dashed line ("Generation limit"), and the
// share of runs that reached the phrase ("Reached (%)") has an axis of its
// own on the right. With law, the exact median (where at least half the runs
// reach the phrase) and the exact share that reaches it are drawn at each of
// its values, as "Exact law".
QChart* make_sweep_chart(const std::vector<SweepPoint>& points, const QString& setting_name,
                         std::int32_t limit, const std::vector<LawPoint>* law = nullptr);

// Whether a summary's runs tell how many generations its setting needs: at
// least half of them reached the phrase.
bool reached_by_most(const Summary& summary);
