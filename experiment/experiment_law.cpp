/*
 * Summarises the law of each of a plan's settings on several threads, each item writing only its
 * own slot so that no lock is needed. For a sweep it then has the curve computed between the swept
 * values of the first and last settings.
 */
#include "experiment/experiment_law.h"

#include "experiment/on_threads.h"

namespace {
std::int32_t swept_value(const RunSettings& settings, SweptSetting swept) {
  return swept == SweptSetting::mutation_percent ? settings.mutation_percent
                                                 : settings.offspring_count;
}
}  // namespace

ExperimentLaw compute_experiment_law(const ExperimentPlan& plan, std::optional<SweptSetting> swept,
                                     int threads, const std::atomic<bool>* cancel) {
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
  ExperimentLaw law;
  law.settings.resize(plan.settings.size());
  on_threads(static_cast<std::int64_t>(plan.settings.size()), threads, [&](std::int64_t i) {
    if (cancelled()) return;
    const auto index = static_cast<std::size_t>(i);
    law.settings[index] = summarise_law(plan.settings[index]);
  });
  if (swept && !cancelled()) {
    // The plan's settings must ascend in the swept value, since curve_values asserts from <= to.
    const std::int32_t from = swept_value(plan.settings.front(), *swept);
    const std::int32_t to = swept_value(plan.settings.back(), *swept);
    law.curve = law_curve(plan.settings.front(), *swept, curve_values(from, to), threads, cancel);
  }
  // A cancel leaves skipped slots at their defaults, so the partly filled law is dropped.
  if (cancelled()) return {};
  return law;
}
