#pragma once

// The simulation's one record, alive for the whole process, and the window
// it reports to.

#include <cstdint>

#include "evolution/phrase.h"
#include "evolution/IMainView.h"

struct RunState {
  Phrase current_fittest = target_phrase;  // parent of the next generation
  Phrase random_start = target_phrase;     // the phrase every run starts from
  std::int32_t generation = 0;             // generations since the run was prepared
  std::int32_t generation_lines = 0;       // lines appended since the log was cleared
  std::int32_t mutation_percent = 0;       // 1 to 100 once the settings are read
  std::int32_t max_generations = 0;        // at least 1 once the settings are read
  std::int32_t offspring_count = 0;        // at least 1 once the settings are read
  bool stop_requested = false;             // Pause, Reset or Exit asked the run to stop
  bool run_finished = false;               // the run reached the target or the limit
  bool is_running = false;                 // started by Run or Continue, not reset since
  bool is_stepping = false;                // a Step's generation is being computed
  bool in_generation = false;              // do_one_generation is executing
  std::int32_t timer_interval = 0;         // last timer period from the slider, ms
};

extern RunState run_state;

// The window every procedure of the simulation shows its results in. The main
// window (or a test) installs itself before it calls any of them.
void install_main_view(IMainView* view);
IMainView& main_view();
