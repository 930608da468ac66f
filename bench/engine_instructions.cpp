// Breeds a fixed number of offspring at the mutation percentage given as the
// first argument (5 when none), through make_new_generation or, with
// "baseline" as the second argument, through the breeding loop the engine
// had before the kernel. `valgrind --tool=callgrind
// --toggle-collect=make_new_generation* --toggle-collect=baseline_*` then
// counts the instructions of breeding alone. Prints the number of offspring
// bred.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/baseline_generation.h"
#include "bench/null_main_view.h"
#include "evolution/evolution.h"

int main(int argc, char* argv[]) {
  constexpr std::int32_t generations = 10;
  constexpr std::int32_t offspring = 100000;
  const bool baseline = argc > 2 && std::strcmp(argv[2], "baseline") == 0;
  NullMainView view;
  install_main_view(&view);
  run_state.mutation_percent = argc > 1 ? std::atoi(argv[1]) : 5;
  seed_random(1);
  Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  for (int g = 0; g < generations; ++g) {
    std::int32_t child = 0;
    parent = baseline ? baseline_make_new_generation(offspring, parent, child)
                      : make_new_generation(offspring, parent, child);
  }
  std::printf("%d\n", generations * offspring);
  return get_fitness_value(parent) > 28;  // keeps the result observable
}
