#pragma once

#include <gtest/gtest.h>

#include "evolution/evolution.h"
#include "tests/recording_main_view.h"

// A fresh RunState reporting to a recording view. The draws are the same on
// every run, also after a Randomize, so that a failing test replays exactly.
class SimulationTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t seed = 20261218;

  SimulationTest() {
    run_state = RunState{};
    install_main_view(&view);
    seed_random(seed);
    use_fixed_reseed(seed);
  }
  ~SimulationTest() override {
    use_clock_reseed();
    install_main_view(nullptr);
  }

  // Texts typed into the window's three settings fields.
  void set_fields(std::u16string mutations, std::u16string max_generations,
                  std::u16string offspring) {
    view.fields[EntryField::Mutations] = std::move(mutations);
    view.fields[EntryField::MaxGen] = std::move(max_generations);
    view.fields[EntryField::Offspring] = std::move(offspring);
  }

  // Settings as the window's fields hold them, read into RunState.
  void use_settings(std::u16string mutations, std::u16string max_generations,
                    std::u16string offspring) {
    set_fields(std::move(mutations), std::move(max_generations), std::move(offspring));
    get_settings();
  }

  RecordingMainView view;
};
