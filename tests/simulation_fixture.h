#pragma once

#include <gtest/gtest.h>

#include "evolution/evolution.h"
#include "tests/recording_main_view.h"

// A fresh RunState reporting to a recording view, with a fixed random seed.
class SimulationTest : public ::testing::Test {
 protected:
  SimulationTest() {
    run_state = RunState{};
    install_main_view(&view);
    seed_random(20261218);
  }
  ~SimulationTest() override { install_main_view(nullptr); }

  // Settings as the window's fields hold them, read into RunState.
  void use_settings(std::u16string mutations, std::u16string max_generations,
                    std::u16string offspring) {
    view.fields[EntryField::Mutations] = std::move(mutations);
    view.fields[EntryField::MaxGen] = std::move(max_generations);
    view.fields[EntryField::Offspring] = std::move(offspring);
    get_settings();
  }

  RecordingMainView view;
};
