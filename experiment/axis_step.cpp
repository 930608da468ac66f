/*
 * Climbs the 1, 2, 5, 10 series from 1 until a step is large enough for the span.
 */
#include "experiment/axis_step.h"

#include <cassert>

std::int64_t next_axis_step(std::int64_t step) {
  std::int64_t decade = 1;
  while (decade * 10 <= step) decade *= 10;
  const std::int64_t mantissa = step / decade;
  // From 50, decade 10 and mantissa 5 give 10 * 10 = 100.
  return (mantissa == 1 ? 2 : mantissa == 2 ? 5 : 10) * decade;
}

std::int64_t axis_step(double span, int most_steps) {
  assert(span >= 0 && most_steps >= 1);
  std::int64_t step = 1;
  while (span / static_cast<double>(step) > most_steps) step = next_axis_step(step);
  return step;
}
