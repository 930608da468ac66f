// Breeds generations at the mutation percentage given as the first argument
// (5 when none): through make_new_generation; or, with a second argument,
// through the loop the engine had before the breeding kernel ("baseline") or
// through the kernel by one method ("gaps", "plain", "vector", "avx2"). The
// third argument is the offspring per generation (100,000 when none): 10
// generations of 100,000 and more, else generations that add up to 100,000
// offspring.
// `valgrind --tool=callgrind --toggle-collect=*breeding_by_*` then counts the
// instructions of breeding alone. Prints the offspring and the generations
// bred, or nothing when the method does not run here.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "bench/baseline_generation.h"
#include "bench/null_main_view.h"
#include "evolution/evolution.h"

namespace {

[[gnu::noinline]] Phrase breeding_by_engine(std::int32_t offspring, const Phrase& parent,
                                            std::int32_t& child) {
  return make_new_generation(offspring, parent, child);
}

[[gnu::noinline]] Phrase breeding_by_baseline(std::int32_t offspring, const Phrase& parent,
                                              std::int32_t& child) {
  return baseline_make_new_generation(offspring, parent, child);
}

[[gnu::noinline]] Phrase breeding_by_method(std::int32_t offspring, const Phrase& parent,
                                            const MutationLaw& law, BreedingMethod method) {
  Generation generation(parent, 1, offspring, law, method);
  generation.breed(process_generator());
  return generation.chosen();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string way = argc > 2 ? argv[2] : "engine";
  const std::int32_t offspring = argc > 3 ? std::atoi(argv[3]) : 100000;
  const std::int32_t generations = offspring >= 100000 ? 10 : std::max(1, 100000 / offspring);
  const std::map<std::string, BreedingMethod> methods = {
      {"gaps", BreedingMethod::gaps},
      {"plain", BreedingMethod::positions_plain},
      {"vector", BreedingMethod::positions_vector},
      {"avx2", BreedingMethod::positions_vector_avx2}};
  NullMainView view;
  install_main_view(&view);
  run_state.mutation_percent = argc > 1 ? std::atoi(argv[1]) : 5;
  const MutationLaw law = MutationLaw::for_percent(run_state.mutation_percent);
  std::optional<BreedingMethod> method;
  if (methods.contains(way)) {
    method = methods.at(way);
    if (!method_available(*method) || (method == BreedingMethod::gaps && !law.draws_gaps()))
      return 0;
  }
  seed_random(1);
  Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  for (int g = 0; g < generations; ++g) {
    std::int32_t child = 0;
    if (method)
      parent = breeding_by_method(offspring, parent, law, *method);
    else if (way == "baseline")
      parent = breeding_by_baseline(offspring, parent, child);
    else
      parent = breeding_by_engine(offspring, parent, child);
  }
  std::printf("%lld %d\n", static_cast<long long>(generations) * offspring, generations);
  return get_fitness_value(parent) > 28;  // keeps the result observable
}
