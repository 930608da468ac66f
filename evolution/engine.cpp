#include "evolution/engine.h"

#include <string>

#include "evolution/random.h"
#include "evolution/settings.h"
#include "evolution/text.h"

char16_t get_random_character() {
  return alphabet[Random(27)];
}

bool has_mutation() {
  return Random(100 / run_state.mutation_percent) == 0;
}

Phrase make_new_generation(std::int32_t count, const Phrase& parent, std::int32_t& child) {
  Phrase chosen = parent;
  int best = 0;
  main_view().clear_offspring_log();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (run_state.stop_requested) break;
    Phrase offspring = parent;
    for (char16_t& symbol : offspring) {
      if (has_mutation()) symbol = get_random_character();
    }
    const int fit = get_fitness_value(offspring);
    add_offspring(i, offspring, fit);
    if (fit > best) {
      child = i;
      chosen = offspring;
      best = fit;
    }
  }
  return chosen;
}

void put_in_result(const Phrase& phrase) {
  IMainView& view = main_view();
  for (int i = 0; i < phrase_length; ++i) {
    const Colour colour = phrase[i] == target_phrase[i] ? match_colour : mismatch_colour;
    view.set_tile_colour(TileRow::result, i + 1, colour);
    view.set_tile_letter(TileRow::result, i + 1, {&phrase[i], 1});
  }
}

void add_generation(std::int32_t number, const Phrase& phrase, std::int32_t child) {
  std::u16string line = number_field(number);
  line += u": ";
  line += as_text(phrase);
  if (run_state.is_stepping) line += u" (child=" + decimal_text(child) + u")";
  if (run_state.generation_lines > 1000) {
    run_state.generation_lines = 0;
    main_view().clear_generation_log();
  }
  ++run_state.generation_lines;
  main_view().append_generation_line(line);
}

void add_offspring(std::int32_t number, const Phrase& phrase, int fitness) {
  if (!run_state.is_stepping) return;
  std::u16string line = number_field(number);
  line += u": ";
  line += as_text(phrase);
  line += u" (fit=" + decimal_text(fitness) + u")";
  main_view().append_offspring_line(line);
}

void do_one_generation() {
  run_state.in_generation = true;
  std::int32_t child = 0;  // shown as "(child=0)" when no offspring was chosen
  run_state.current_fittest =
      make_new_generation(run_state.offspring_count, run_state.current_fittest, child);
  put_in_result(run_state.current_fittest);
  // Steps may go on past the largest count; wrap around instead of overflowing.
  run_state.generation =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(run_state.generation) + 1u);
  main_view().set_generation_label(decimal_text(run_state.generation));
  add_generation(run_state.generation, run_state.current_fittest, child);
  run_state.in_generation = false;
}

void set_random_start() {
  Randomize();
  for (char16_t& symbol : run_state.random_start) symbol = get_random_character();
  for (int i = 0; i < phrase_length; ++i)
    main_view().set_tile_letter(TileRow::start, i + 1, {&run_state.random_start[i], 1});
}

void initialize_run() {
  run_state.stop_requested = false;
  Randomize();
  main_view().clear_generation_log();
  main_view().clear_offspring_log();
  run_state.generation_lines = 0;
  get_settings();
  run_state.generation = 0;
  run_state.current_fittest = run_state.random_start;
  run_state.run_finished = false;
}

bool run_is_complete() {
  return run_state.current_fittest == target_phrase ||
         run_state.generation >= run_state.max_generations;
}

void do_run() {
  while (!run_state.stop_requested && !run_state.run_finished) {
    do_one_generation();
    if (run_is_complete()) run_state.run_finished = true;
  }
}
