// Breeds a fixed number of offspring at 5 % mutations, so that
// `valgrind --tool=callgrind --toggle-collect=make_new_generation*` counts the
// instructions of breeding alone. Prints the number of offspring bred.

#include <cstdio>

#include "bench/null_main_view.h"
#include "evolution/evolution.h"

int main() {
  constexpr std::int32_t generations = 10;
  constexpr std::int32_t offspring = 100000;
  NullMainView view;
  install_main_view(&view);
  run_state.mutation_percent = 5;
  seed_random(1);
  Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  for (int g = 0; g < generations; ++g) {
    std::int32_t child = 0;
    parent = make_new_generation(offspring, parent, child);
  }
  std::printf("%d\n", generations * offspring);
  return get_fitness_value(parent) > 28;  // keeps the result observable
}
