#include "experiment/results.h"

#include <algorithm>

std::span<const RunResult> ExperimentResults::outcomes_of_setting(std::size_t setting) const {
  const auto per_setting = static_cast<std::size_t>(plan.runs_per_setting);
  const std::size_t first = std::min(setting * per_setting, outcomes.size());
  const std::size_t last = std::min(first + per_setting, outcomes.size());
  return std::span<const RunResult>(outcomes).subspan(first, last - first);
}
