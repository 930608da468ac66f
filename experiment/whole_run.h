#pragma once

// One whole run on a generator of its own: a random start, then generations
// until the current fittest equals the target or the generation limit is
// reached, bred by the simulation's breeding kernel as its instant run does.

#include <atomic>
#include <cstdint>

#include "evolution/breeding.h"
#include "experiment/plan.h"
#include "experiment/run_result.h"

// The generator of run number run of an experiment with seed seed. Each
// (seed, run) pair has a stream of its own, so that a run's result depends on
// nothing but its number, its settings and the seed.
Generator generator_for_run(std::uint64_t seed, std::int64_t run);

// Computes the run with law, the law of settings.mutation_percent, and
// returns its result: at least one generation, at most max_generations.
// Returns generations 0 as soon as cancelled is seen set, which is checked
// before every generation and every 65,536 offspring.
RunResult run_whole(const RunSettings& settings, const MutationLaw& law, Generator& generator,
                    const std::atomic<bool>& cancelled);

// Run number run of an experiment with seed seed, computed alone.
RunResult run_alone(const RunSettings& settings, std::uint64_t seed, std::int64_t run);
