#pragma once

// The round steps of every chart axis and histogram bin of the experiments:
// 1, 2, 5, 10, 20, 50, 100, ...

#include <cstdint>

// The step after step in 1, 2, 5, 10, 20, 50, ...; step is one of them.
std::int64_t next_axis_step(std::int64_t step);

// The smallest of 1, 2, 5, 10, 20, 50, ... that cuts span (at least 0) into
// at most most_steps steps (at least 1).
std::int64_t axis_step(double span, int most_steps);
