#pragma once

// How many times as long as on a plain build a window test waits for long
// work to finish: four times under the sanitizers, which run the code up to
// ten times slower, as the tests' CTest timeouts are (tests/CMakeLists.txt).

#ifndef VORLIX_TIME_FACTOR
#define VORLIX_TIME_FACTOR 1
#endif

constexpr int time_factor = VORLIX_TIME_FACTOR;
