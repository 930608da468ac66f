#pragma once

// A second account of the run controls, written from their state table and
// handler descriptions and kept apart from evolution/: what the window shows
// of them and the flags behind it, changed by each control in turn. It knows
// nothing of breeding; whether a generation reached the target is told to it
// by the caller, which reads it off the window.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class RunControlModel {
 public:
  // What the window shows.
  std::u16string label = u"--";
  std::u16string caption = u"Pause";
  bool timer_on = false;
  int period_ms = 1000;
  int tab = 0;  // 0 Generations, 1 Offspring
  bool auto_repeat = true;

  // What the current event did, from begin_event() on: generations computed
  // (each appends one line to the generation log), whether the offspring log
  // got lines, and whether a settings field was rejected.
  int generations = 0;
  bool offspring_lines = false;
  bool rejected = false;

  // Answers, for each generation the model computes, whether that
  // generation's fittest string is the target.
  std::function<bool()> reached_target;

  // The window as it is created: a prepared run read from the default texts.
  RunControlModel();

  void begin_event();

  // The value each settings field's text reads as; nothing when the text is
  // rejected. Empty texts read as their defaults, which the caller passes.
  void set_field(int field, std::optional<std::int32_t> value) { fields_[field] = value; }

  void run();
  void step();
  void pause();  // the Pause button, whatever it reads
  void reset();
  void slider(int position);  // 0, 10, ..., 100
  void tick();
  void select_tab(int index) { tab = index; }

 private:
  bool read_settings();
  bool prepare_run();
  bool compute_generation(bool stepping);

  int speed_ = 50;
  bool is_running_ = false;
  bool stop_requested_ = false;
  bool run_finished_ = false;
  std::int32_t generation_ = 0;
  std::int32_t max_generations_ = 0;
  std::array<std::optional<std::int32_t>, 3> fields_{5, 100, 100};
};
