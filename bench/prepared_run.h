#pragma once

// A run prepared afresh through any view, with the same random draws every
// time, so that each repetition of a benchmark and each view computes alike.

#include <string>

#include "evolution/evolution.h"

struct Settings {
  std::u16string mutations, max_generations, offspring;
};

// Puts the settings in the view's fields, draws the random start and prepares
// the run as the window's creation does.
inline void prepare_run(IMainView& view, const Settings& settings) {
  run_state = RunState{};
  view.set_entry_text(EntryField::Mutations, settings.mutations);
  view.set_entry_text(EntryField::MaxGen, settings.max_generations);
  view.set_entry_text(EntryField::Offspring, settings.offspring);
  use_fixed_reseed(20261218);
  set_random_start();
  initialize_run();
}
