// Random sequences of Run, Step, Pause/Continue, Reset, slider moves, tab
// choices, field texts and timer ticks, driven through the run controls and
// through RunControlModel side by side and compared after every event.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "evolution/evolution.h"
#include "evolution/text.h"
#include "tests/recording_main_view.h"
#include "tests/run_control_model.h"

namespace {

// A recording view that also tells, for the current event, how many lines
// each log got and, for each generation line, whether the result row showed
// the target when it was appended.
class ObservingView : public RecordingMainView {
 public:
  int generation_appends = 0;
  int offspring_appends = 0;
  std::deque<bool> at_target;

  void begin_event() {
    generation_appends = offspring_appends = 0;
    at_target.clear();
  }
  void append_generation_line(std::u16string_view line) override {
    RecordingMainView::append_generation_line(line);
    ++generation_appends;
    at_target.push_back(row_text(TileRow::result) == target_text);
  }
  void append_offspring_line(std::u16string_view line) override {
    RecordingMainView::append_offspring_line(line);
    ++offspring_appends;
  }
};

// What an event left on the window, and what it did to the logs.
struct Shown {
  std::u16string label;
  std::u16string caption;
  bool timer_on = false;
  int period_ms = 0;
  int tab = 0;
  bool auto_repeat = false;
  int generation_lines = 0;
  bool offspring_lines = false;
  bool rejected = false;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{label " << to_utf8(s.label) << ", caption " << to_utf8(s.caption) << ", timer "
      << (s.timer_on ? "on" : "off") << " at " << s.period_ms << " ms, tab " << s.tab
      << ", auto-repeat " << s.auto_repeat << ", generation lines " << s.generation_lines
      << ", offspring lines " << s.offspring_lines << ", rejected " << s.rejected << "}";
}

Shown shown_by(const RunControlModel& model) {
  return {model.label,       model.caption,     model.timer_on,        model.period_ms, model.tab,
          model.auto_repeat, model.generations, model.offspring_lines, model.rejected};
}

Shown shown_by(const ObservingView& view, bool rejected) {
  return {view.generation_label,
          view.caption,
          view.timer_enabled,
          view.timer_interval,
          view.tab,
          view.step_auto_repeat,
          view.generation_appends,
          view.offspring_appends > 0,
          rejected};
}

// Texts the fields may hold, with the values they read as. Limits and
// offspring stay small, so that runs are short, yet large enough that some
// runs reach the target before their limit.
struct FieldText {
  std::u16string text;
  std::optional<std::int32_t> value;  // nothing: rejected
};
const std::vector<FieldText> field_texts[3] = {
    {{u"5", 5}, {u"$32", 50}, {u"0", 0}, {u"100", 100}, {u"", 5}, {u"5%", std::nullopt}},
    {{u"1", 1},
     {u"3", 3},
     {u"12", 12},
     {u"x14", 20},
     {u"150", 150},
     {u"0", 0},
     {u"-7", -7},
     {u"", 100},
     {u"many", std::nullopt},
     {u"12 ", std::nullopt}},
    {{u"1", 1}, {u"10", 10}, {u"100", 100}, {u"250", 250}, {u"", 100}, {u"x", std::nullopt}}};
constexpr EntryField entry_fields[3] = {EntryField::Mutations, EntryField::MaxGen,
                                        EntryField::Offspring};

enum class Event { run, step, pause, reset, slider, tick, tab, field };

// One thing the user does, or one tick of the timer.
struct Action {
  Event event = Event::tick;
  int position = 0;  // slider: 0, 10, ..., 100
  int tab = 0;
  int field = 0;
  const FieldText* text = nullptr;
};

Action random_action(std::mt19937_64& choose) {
  std::discrete_distribution<int> events({6, 10, 10, 4, 8, 50, 4, 8});
  Action action{.event = static_cast<Event>(events(choose))};
  action.position = 10 * static_cast<int>(choose() % 11);
  action.tab = static_cast<int>(choose() % 2);
  action.field = static_cast<int>(choose() % 3);
  action.text = &field_texts[action.field][choose() % field_texts[action.field].size()];
  return action;
}

std::string describe(const Action& action) {
  static const char* const names[] = {"run",    "step", "pause", "reset",
                                      "slider", "tick", "tab",   "field"};
  std::string text = names[static_cast<int>(action.event)];
  if (action.event == Event::slider) text += " " + std::to_string(action.position);
  if (action.event == Event::tab) text += " " + std::to_string(action.tab);
  if (action.event == Event::field)
    text += " " + std::to_string(action.field) + "=\"" + to_utf8(action.text->text) + "\"";
  return text;
}

// Returns whether a settings field was rejected.
bool apply(const Action& action, ObservingView& view) {
  try {
    switch (action.event) {
      case Event::run:
        RunButtonClick();
        break;
      case Event::step:
        StepButtonClick();
        break;
      case Event::pause:
        PauseButtonClick();
        break;
      case Event::reset:
        ResetButtonClick();
        break;
      case Event::slider:
        view.speed = action.position;
        TrackBar1Change();
        break;
      case Event::tick:
        if (view.timer_enabled) Timer1Timer();
        break;
      case Event::tab:
        view.select_log_tab(action.tab);
        break;
      case Event::field:
        view.fields[entry_fields[action.field]] = action.text->text;
        break;
    }
  } catch (const ConversionError&) {
    return true;
  }
  return false;
}

void apply(const Action& action, RunControlModel& model) {
  switch (action.event) {
    case Event::run:
      return model.run();
    case Event::step:
      return model.step();
    case Event::pause:
      return model.pause();
    case Event::reset:
      return model.reset();
    case Event::slider:
      return model.slider(action.position);
    case Event::tick:
      return model.tick();
    case Event::tab:
      return model.select_tab(action.tab);
    case Event::field:
      return model.set_field(action.field, action.text->value);
  }
}

// One sequence from a fresh window, on its own seed; a failure names the seed
// and the events up to the first difference.
::testing::AssertionResult sequence_agrees(std::uint64_t seed, int events) {
  std::mt19937_64 choose(seed);
  use_fixed_reseed(seed);
  run_state = RunState{};
  ObservingView view;
  install_main_view(&view);
  set_random_start();
  initialize_run();

  RunControlModel model;
  model.reached_target = [&view] {
    if (view.at_target.empty()) return false;
    const bool at_target = view.at_target.front();
    view.at_target.pop_front();
    return at_target;
  };

  std::string trail;
  for (int i = 0; i < events; ++i) {
    const Action action = random_action(choose);
    trail += (i > 0 ? ", " : "") + describe(action);
    view.begin_event();
    model.begin_event();
    const bool rejected = apply(action, view);
    apply(action, model);
    const Shown expected = shown_by(model);
    const Shown actual = shown_by(view, rejected);
    if (actual != expected) {
      install_main_view(nullptr);
      use_clock_reseed();
      return ::testing::AssertionFailure() << "seed " << seed << ", events: " << trail
                                           << "\n  model:  " << ::testing::PrintToString(expected)
                                           << "\n  window: " << ::testing::PrintToString(actual);
    }
  }
  install_main_view(nullptr);
  use_clock_reseed();
  return ::testing::AssertionSuccess();
}

TEST(RunControlModel, agrees_with_the_run_controls_after_every_event_of_random_sequences) {
  constexpr std::uint64_t first_seed = 1500;
  constexpr int sequences = 3000;
  constexpr int events = 60;
  for (std::uint64_t seed = first_seed; seed < first_seed + sequences; ++seed) {
    ASSERT_TRUE(sequence_agrees(seed, events));
  }
}

}  // namespace
