// Breeds a fixed number of offspring at the mutation percentage given as the
// first argument (5 when none): through make_new_generation; or, with a
// second argument, through the loop the engine had before the breeding
// kernel ("baseline") or through the kernel by one method ("gaps", "plain",
// "sse2", "avx2"). `valgrind --tool=callgrind --toggle-collect=*breeding_by_*`
// then counts the instructions of breeding alone. Prints the number of
// offspring bred, or nothing when the method does not run here.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "bench/baseline_generation.h"
#include "bench/null_main_view.h"
#include "evolution/evolution.h"

namespace {

constexpr std::int32_t offspring = 100000;

[[gnu::noinline]] Phrase breeding_by_engine(const Phrase& parent, std::int32_t& child) {
  return make_new_generation(offspring, parent, child);
}

[[gnu::noinline]] Phrase breeding_by_baseline(const Phrase& parent, std::int32_t& child) {
  return baseline_make_new_generation(offspring, parent, child);
}

[[gnu::noinline]] Phrase breeding_by_method(const Phrase& parent, const MutationLaw& law,
                                            std::int32_t& child) {
  return breed_generation(parent, offspring, law, process_generator(), child);
}

}  // namespace

int main(int argc, char* argv[]) {
  constexpr std::int32_t generations = 10;
  const std::string way = argc > 2 ? argv[2] : "engine";
  const std::map<std::string, BreedingMethod> methods = {{"gaps", BreedingMethod::gaps},
                                                         {"plain", BreedingMethod::positions_plain},
                                                         {"sse2", BreedingMethod::positions_sse2},
                                                         {"avx2", BreedingMethod::positions_avx2}};
  NullMainView view;
  install_main_view(&view);
  run_state.mutation_percent = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::int32_t divisor = 100 / run_state.mutation_percent;
  std::optional<MutationLaw> law;
  if (methods.contains(way)) {
    const BreedingMethod method = methods.at(way);
    if (!MutationLaw::available(method) || (method == BreedingMethod::gaps && divisor < 3))
      return 0;
    law.emplace(divisor, method);
  }
  seed_random(1);
  Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  for (int g = 0; g < generations; ++g) {
    std::int32_t child = 0;
    if (law)
      parent = breeding_by_method(parent, *law, child);
    else if (way == "baseline")
      parent = breeding_by_baseline(parent, child);
    else
      parent = breeding_by_engine(parent, child);
  }
  std::printf("%d\n", generations * offspring);
  return get_fitness_value(parent) > 28;  // keeps the result observable
}
