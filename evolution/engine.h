#pragma once

// The engine: breeding and selection of one generation, the log lines, and
// the procedures that prepare, advance and finish a run.

#include <cstdint>

#include "evolution/phrase.h"
#include "evolution/run_state.h"

// One symbol of the alphabet, each with probability 1/27.
char16_t get_random_character();

// A Step lists at most this many offspring in the offspring log.
inline constexpr std::int32_t max_listed_offspring = 1000000;

// Breeds count offspring of parent and returns the first with the highest
// score above 0, or parent when none scores above 0. Sets child to the chosen
// offspring's number (1 to count) only when it chooses one. Stops breeding
// once stop_requested is set, also from within let_window_live.
Phrase make_new_generation(std::int32_t count, const Phrase& parent, std::int32_t& child);

// Shows phrase in the result row, green where it matches the target.
void put_in_result(const Phrase& phrase);

// Appends the generation line; empties the log first once it holds 1001 lines.
void add_generation(std::int32_t number, const Phrase& phrase, std::int32_t child);

// Appends the offspring line while stepping; does nothing otherwise.
void add_offspring(std::int32_t number, const Phrase& phrase, int fitness);

// While stepping, when more than max_listed_offspring were bred, appends one
// line that says how many more were bred and not listed.
void add_unlisted_offspring(std::int32_t bred);

// Advances the current run by one generation and reports its score. When
// memory runs out, empties the offspring log and stops the timer before
// std::bad_alloc goes on.
void do_one_generation();

// Draws a new random start and shows it in the start row.
void set_random_start();

// Prepares a new run from random_start; throws ConversionError from
// get_settings, with the logs already emptied and the start's score reported
// as generation 0.
void initialize_run();

// True once current_fittest equals the target or the generation limit is met.
bool run_is_complete();

// Reports event with the run's generation, the current fittest's score and
// the generation limit; chosen_offspring for a generation.
void report_event(RunEvent event, std::int32_t chosen_offspring = 0);

// Reports how the run ended: reached the target, or stopped at its limit.
void report_end_of_run();

// Marks the run as finished and reports how it ended.
void finish_run();

// Computes generations until the run stops or finishes; a long run lets the
// window handle its events as it goes (let_window_live).
void do_run();
