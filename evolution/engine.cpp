/*
 * Advances a simulated evolution on the shared run_state and writes the outcome to the main view.
 * initialize_run prepares a run; each do_one_generation then breeds from current_fittest, puts the
 * chosen phrase in its place, logs and reports it, and do_run repeats this until the run ends. The
 * window may handle events inside let_window_live, so the breeding loop and do_run both test
 * stop_requested on each round.
 */
#include "evolution/engine.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <optional>

#include "evolution/breeding.h"
#include "evolution/flag_scope.h"
#include "evolution/line_text.h"
#include "evolution/live_work.h"
#include "evolution/random.h"
#include "evolution/settings.h"
#include "evolution/text.h"

namespace {

// The law of the current mutation percentage, built again only when the
// divisor changes.
const MutationLaw& current_law() {
  static std::optional<MutationLaw> law;
  assert(run_state.mutation_percent >= 1 && run_state.mutation_percent <= 100);
  // Whole-number division: 30 percent gives divisor 3, and everything from 51 to 100 gives 1. A
  // percentage of 0 would divide by zero, hence the precondition.
  const std::int32_t divisor = 100 / run_state.mutation_percent;
  if (!law || law->divisor() != divisor) law.emplace(divisor);
  return *law;
}

// Lists the first max_listed_offspring offspring while stepping, and none
// otherwise; the window stays live between the lines. A stop request seen
// after an offspring's line ends the generation there.
class OffspringLines : public OffspringSink {
 public:
  explicit OffspringLines(std::int32_t count)
      : listed_(run_state.is_stepping ? std::min(count, max_listed_offspring) : 0) {}
  std::int32_t listed_through() const override { return listed_; }
  bool list(std::int32_t number, const Phrase& offspring, int fitness) override {
    add_offspring(number, offspring, fitness);
    let_window_live();
    return !run_state.stop_requested;
  }

 private:
  std::int32_t listed_ = 0;
};

void compute_generation() {
  std::int32_t child = 0;  // shown as "(child=0)" when no offspring was chosen
  // child stays 0 if the parent survives. A stop request cuts breeding short, but the generation
  // still counts and is logged with what was chosen by then.
  run_state.current_fittest =
      make_new_generation(run_state.offspring_count, run_state.current_fittest, child);
  put_in_result(run_state.current_fittest);
  // Steps may go on past the largest count; wrap around instead of overflowing.
  run_state.generation =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(run_state.generation) + 1u);
  main_view().set_generation_label(decimal_text(run_state.generation));
  add_generation(run_state.generation, run_state.current_fittest, child);
  main_view().report_score(run_state.generation, get_fitness_value(run_state.current_fittest));
  report_event(run_state.is_stepping ? RunEvent::stepped : RunEvent::generation, child);
  let_window_live();
}

}  // namespace

char16_t get_random_character() {
  return alphabet[Random(27)];
}

Phrase make_new_generation(std::int32_t count, const Phrase& parent, std::int32_t& child) {
  main_view().clear_offspring_log();
  Generation generation(parent, count, current_law());
  OffspringLines lines(count);
  // A stop request is honoured before every chunk of offspring and, while
  // stepping, after every listed one. The window stays live between chunks.
  while (!generation.done() && !run_state.stop_requested) {
    const std::int32_t bred_before = generation.bred_through();
    generation.breed(process_generator(), &lines, breeding_chunk);
    let_window_live(generation.bred_through() - bred_before);
  }
  // Takes the number bred, not count: a Step stopped after 1000500 offspring reports 500 more,
  // however many were asked for.
  add_unlisted_offspring(generation.bred_through());
  if (generation.child() != 0) child = generation.child();
  return generation.chosen();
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
  LineText line;
  line.append_number_field(number).append(u": ").append(as_text(phrase));
  if (run_state.is_stepping) line.append(u" (child=").append_decimal(child).append(u")");
  if (run_state.generation_lines > 1000) {
    run_state.generation_lines = 0;
    main_view().clear_generation_log();
  }
  ++run_state.generation_lines;
  main_view().append_generation_line(line.view());
}

void add_offspring(std::int32_t number, const Phrase& phrase, int fitness) {
  if (!run_state.is_stepping) return;
  LineText line;
  line.append_number_field(number).append(u": ").append(as_text(phrase));
  line.append(u" (fit=").append_decimal(fitness).append(u")");
  main_view().append_offspring_line(line.view());
}

void add_unlisted_offspring(std::int32_t bred) {
  if (!run_state.is_stepping || bred <= max_listed_offspring) return;
  LineText line;
  line.append(u"... ").append_decimal(bred - max_listed_offspring);
  line.append(u" more offspring not listed");
  main_view().append_offspring_line(line.view());
}

void do_one_generation() {
  // Within do_run this scope is nested and changes only the depth; for a single generation it is
  // the outermost, without which let_window_live would do nothing.
  const ComputingScope computing;
  // Event handlers that run during breeding find in_generation set. FlagScope clears the flag at
  // its end instead of restoring it, so a nested call would clear it too early.
  const FlagScope in_generation(run_state.in_generation);
  try {
    compute_generation();
  } catch (const std::bad_alloc&) {
    // The report that follows needs memory: free what the generation holds
    // first, and stop the timer, whose next tick would run out again.
    main_view().clear_offspring_log();
    main_view().set_timer_enabled(false);
    throw;
  }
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
  main_view().report_score(0, get_fitness_value(run_state.random_start));
  run_state.generation_lines = 0;
  // When this throws, the lines below do not run, so generation, current_fittest and run_finished
  // keep their earlier values.
  get_settings();
  run_state.generation = 0;
  run_state.current_fittest = run_state.random_start;
  run_state.run_finished = false;
}

bool run_is_complete() {
  return run_state.current_fittest == target_phrase ||
         run_state.generation >= run_state.max_generations;
}

void report_event(RunEvent event, std::int32_t chosen_offspring) {
  main_view().report_run({.event = event,
                          .generation = run_state.generation,
                          .score = get_fitness_value(run_state.current_fittest),
                          .limit = run_state.max_generations,
                          .chosen_offspring = chosen_offspring});
}

void report_end_of_run() {
  // The target is tested first: a run that reaches it in its last allowed generation is reported
  // as reached, not as stopped at the limit.
  report_event(run_state.current_fittest == target_phrase ? RunEvent::reached : RunEvent::at_limit);
}

void finish_run() {
  run_state.run_finished = true;
  report_end_of_run();
}

void do_run() {
  // Holds one outermost scope across all generations. If each do_one_generation opened its own,
  // measuring would start afresh every time, and short generations would never add up to the 25 ms
  // after which the window handles its events.
  const ComputingScope computing;
  while (!run_state.stop_requested && !run_state.run_finished) {
    do_one_generation();
    // Checked even when a stop was requested during the generation, so a run that completed just
    // then is still marked and reported.
    if (run_is_complete()) finish_run();
  }
}
