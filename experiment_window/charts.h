#pragma once

// The Experiments window's two charts, built from an experiment's statistics.

#include <QString>
#include <vector>

#include "experiment/statistics.h"

class QChart;

// Bars of the runs per bin of generations, on a numeric generations axis;
// the runs that stopped at the limit short of the target in a colour of their
// own.
QChart* make_histogram_chart(const Histogram& histogram, const QString& title);

// One point of a sweep: the swept setting's value and the summary of its runs.
struct SweepPoint {
  double value = 0;
  Summary summary;
};

// The median generations against the swept setting, within the band from the
// 10th to the 90th percentile.
QChart* make_sweep_chart(const std::vector<SweepPoint>& points, const QString& setting_name);
