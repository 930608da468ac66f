/*
 * Drives the run controls through their click, slider and timer handlers against a recording view,
 * then compares what the view shows and what the global run_state holds. The fixture starts from a
 * prepared run, and enter() reaches the other states by the same clicks and ticks a user would
 * cause, so a state is never faked by setting flags. Two tables check the look of each state and
 * where a control leads from it. The tests after them follow single effects: periods, logs,
 * scores, reports and settings that are rejected halfway through a click. Order matters
 * throughout, because a click reads the slider and the fields at that moment, so they must be set
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "evolution/text.h"
#include "tests/case_name.h"
#include "tests/simulation_fixture.h"

namespace {

// What a user can tell about the run controls, plus the flags behind them.
struct Controls {
  bool timer = false;
  std::u16string caption;
  // Stays true while a run is paused, halted by a Step or finished, so it does not tell whether
  // ticks are coming; the timer flag does.
  bool is_running = false;
  bool stop_requested = false;
  bool run_finished = false;
  bool operator==(const Controls&) const = default;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Controls for a failed comparison to print readable fields.
void PrintTo(const Controls& c, std::ostream* os) {
  *os << "{timer " << c.timer << ", caption " << to_utf8(c.caption) << ", running " << c.is_running
      << ", stop " << c.stop_requested << ", finished " << c.run_finished << "}";
}

// The values follow the field order of Controls: timer, caption, is_running, stop_requested,
// run_finished. A timed run and one halted by a Step differ only in the timer, and a finished run
// differs from the halted one only in the last flag.
const Controls prepared{false, u"Pause", false, false, false};
const Controls timed_run{true, u"Pause", true, false, false};
const Controls halted_by_step{false, u"Pause", true, false, false};
const Controls paused{false, u"Continue", true, true, false};
const Controls finished{false, u"Pause", true, false, true};

// The order must match the names in state_name, which uses the enumerator's value as an index.
enum class State { prepared, timed_run, halted_by_step, paused, finished };

const char* state_name(State state) {
  const char* names[] = {"prepared", "timed_run", "halted_by_step", "paused", "finished"};
  return names[static_cast<int>(state)];
}

// Holds the steps shared by the tests below. Its constructor runs anew for each test, so a state
// reached in one test does not carry over as a starting point for the next.
class RunControl : public SimulationTest {
 protected:
  // The main window's creation: a random start and a prepared run.
  RunControl() {
    set_random_start();
    initialize_run();
  }

  // Stands for the timer firing: with the timer off nothing happens, as in the window. Inside the
  // fixture's tests this member hides the namespace-level tick further down, which calls the
  // handler without that check.
  void tick() {
    if (view.timer_enabled) Timer1Timer();
  }

  Controls controls() const {
    return {view.timer_enabled, view.caption, run_state.is_running, run_state.stop_requested,
            run_state.run_finished};
  }

  // Sets the slider before the click, since the click picks the period or an instant run from it.
  // At 50 the run is timed at 400 ms; at 100 it is computed within the click.
  void run_at(double speed) {
    view.speed = speed;
    RunButtonClick();
  }

  // Expects a freshly prepared run. The timed, halted and paused states build on one tick, and the
  // finished one on three.
  void enter(State state) {
    switch (state) {
      case State::prepared:
        break;
      case State::timed_run:
        run_at(50);
        tick();
        break;
      // The Step breeds too, so this state is at generation 2, while the paused state below is
      // still at generation 1.
      case State::halted_by_step:
        enter(State::timed_run);
        StepButtonClick();
        break;
      case State::paused:
        enter(State::timed_run);
        PauseButtonClick();
        break;
      case State::finished:
        // The limit must be in the field before the click reads it. It stays there afterwards, so
        // a later Run from the finished state is again limited to 3 generations.
        view.fields[EntryField::MaxGen] = u"3";
        run_at(50);
        for (int i = 0; i < 3; ++i) tick();
        break;
    }
  }
};

struct StateCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  State state;
  Controls expected;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << state_name(c.state) << " shows ";
  // Reuses the overload for Controls, so both tables print a state in the same form.
  PrintTo(c.expected, os);
}

class States : public RunControl, public ::testing::WithParamInterface<StateCase> {};

TEST_P(States, show_their_controls) {
  enter(GetParam().state);
  EXPECT_EQ(controls(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(StateTable, States,
                         ::testing::Values(StateCase{"prepared", State::prepared, prepared},
                                           StateCase{"timed_run", State::timed_run, timed_run},
                                           StateCase{"halted_by_step", State::halted_by_step,
                                                     halted_by_step},
                                           StateCase{"paused", State::paused, paused},
                                           StateCase{"finished", State::finished, finished}),
                         case_name);

// One row of the state table: from a state, one use of a control, and the controls expected right
// after it.
struct Transition {
  State from;
  // Only a label for names and messages; what is done comes from apply. That is why the same
  // handler can be called "pause" in one row and "continue" in another.
  const char* control;
  std::function<void()> apply;
  Controls expected;
};

void PrintTo(const Transition& t, std::ostream* os) {
  *os << t.control << " when " << state_name(t.from) << " leads to ";
  PrintTo(t.expected, os);
}

class Transitions : public RunControl, public ::testing::WithParamInterface<Transition> {};

TEST_P(Transitions, lead_to_the_state_of_the_table) {
  enter(GetParam().from);
  GetParam().apply();
  EXPECT_EQ(controls(), GetParam().expected);
}

const auto run = [] { RunButtonClick(); };
const auto step = [] { StepButtonClick(); };
const auto pause = [] { PauseButtonClick(); };
const auto reset = [] { ResetButtonClick(); };
// Calls the handler whether or not the timer is on, so the table uses it only from the timed run,
// where a tick can really arrive.
const auto tick = [] { Timer1Timer(); };

// Paused with a Step taken: the Step cleared stop_requested, the caption stays.
const Controls paused_then_stepped{false, u"Continue", true, false, false};
// Paused after the run finished.
const Controls paused_finished{false, u"Continue", true, true, true};

// Joins state and control, for example "paused_continue". The pair must be unique, as googletest
// refuses duplicate names within a suite.
std::string transition_name(const ::testing::TestParamInfo<Transition>& info) {
  return std::string(state_name(info.param.from)) + "_" + info.param.control;
}

// Run, Step, Pause and Reset are tried from each of the five states, which gives 20 rows, and the
// tick in the timed run makes 21. Pause does nothing before a run has started, and a Step leaves a
// finished run finished.
INSTANTIATE_TEST_SUITE_P(
    StateTable, Transitions,
    ::testing::Values(Transition{State::prepared, "run", run, timed_run},
                      Transition{State::prepared, "step", step, prepared},
                      Transition{State::prepared, "pause", pause, prepared},
                      Transition{State::prepared, "reset", reset, prepared},
                      Transition{State::timed_run, "run", run, timed_run},
                      Transition{State::timed_run, "step", step, halted_by_step},
                      Transition{State::timed_run, "pause", pause, paused},
                      Transition{State::timed_run, "reset", reset, prepared},
                      Transition{State::timed_run, "tick", tick, timed_run},
                      Transition{State::halted_by_step, "run", run, timed_run},
                      Transition{State::halted_by_step, "step", step, halted_by_step},
                      Transition{State::halted_by_step, "pause", pause, paused},
                      Transition{State::halted_by_step, "reset", reset, prepared},
                      Transition{State::paused, "run", run, timed_run},
                      Transition{State::paused, "step", step, paused_then_stepped},
                      Transition{State::paused, "continue", pause, timed_run},
                      Transition{State::paused, "reset", reset, prepared},
                      Transition{State::finished, "run", run, timed_run},
                      Transition{State::finished, "step", step, finished},
                      Transition{State::finished, "pause", pause, paused_finished},
                      Transition{State::finished, "reset", reset, prepared}),
    transition_name);

// Leaving sets stop_requested as Pause does but also clears is_running, a pair of flags that no
// state in the table has.
TEST_F(RunControl, exit_stops_the_run_and_closes_the_window) {
  enter(State::timed_run);
  ExitButtonClick();
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(run_state.stop_requested);
  EXPECT_FALSE(run_state.is_running);
}

TEST(SpeedFromSlider, maps_positions_to_periods_and_the_top_to_an_instant_run) {
  // The periods fit 900 minus 10 times the whole part of the position: 40 gives 500, and 89.9
  // counts as 89 and gives 10. At 90 that would be 0, but the period expected is 1.
  const std::pair<double, int> periods[] = {{0, 900},  {10, 800}, {40, 500},  {50, 400},
                                            {80, 100}, {85, 50},  {89.9, 10}, {90, 1}};
  for (const auto& [position, period] : periods) {
    EXPECT_FALSE(speed_from_slider(position).instant) << position;
    EXPECT_EQ(speed_from_slider(position).period_ms, period) << position;
  }
  // The bound for an instant run is exclusive: 90 is still timed, while anything just above it is
  // instant. The period is 1 there as well, which matters when the slider moves during a timed
  // run.
  for (const double position : {90.01, 100.0}) {
    EXPECT_TRUE(speed_from_slider(position).instant) << position;
    EXPECT_EQ(speed_from_slider(position).period_ms, 1) << position;
  }
}

TEST_F(RunControl, run_at_90_is_timed_at_1_ms_and_at_100_computes_the_whole_run) {
  run_at(90);
  EXPECT_TRUE(view.timer_enabled);
  EXPECT_EQ(view.timer_interval, 1);
  // The click only prepares the run; the first generation comes with the first tick.
  EXPECT_EQ(run_state.generation, 0);

  // A marker that no slider position yields, since the longest period is 900, so any write to the
  // period by the instant run would show.
  view.timer_interval = 1000;
  run_at(100);
  EXPECT_FALSE(view.timer_enabled);
  EXPECT_EQ(view.timer_interval, 1000) << "an instant run leaves the period as it was";
  EXPECT_TRUE(run_state.run_finished);
  EXPECT_EQ(view.generation_log.size(), static_cast<std::size_t>(run_state.generation));
  // The start is random, so the run may end either way: at the target, or at the default limit of
  // 100 generations.
  EXPECT_TRUE(run_state.current_fittest == target_phrase || run_state.generation == 100);
}

TEST_F(RunControl, slider_changes_only_the_period) {
  enter(State::timed_run);
  // Moving to the top does not turn a timed run into an instant one; only the Run click makes that
  // choice.
  view.speed = 100;
  TrackBar1Change();
  EXPECT_EQ(view.timer_interval, 1);
  EXPECT_TRUE(view.timer_enabled) << "the run stays timed";

  PauseButtonClick();
  view.speed = 20;
  // While paused the new period is stored but the timer must stay off; 900 - 10 * 20 gives the 700
  // ms checked after Continue.
  TrackBar1Change();
  EXPECT_FALSE(view.timer_enabled);
  PauseButtonClick();
  EXPECT_TRUE(view.timer_enabled);
  EXPECT_EQ(view.timer_interval, 700) << "Continue resumes at the new period";
}

TEST_F(RunControl, run_during_a_timed_run_starts_over_from_the_same_start) {
  const Phrase start = run_state.random_start;
  enter(State::timed_run);
  tick();
  // The ticks alone would leave the offspring log empty, so this Step fills it and makes the check
  // that Run empties it meaningful.
  StepButtonClick();
  view.tab = offspring_tab;
  run_at(50);
  EXPECT_TRUE(view.generation_log.empty());
  EXPECT_TRUE(view.offspring_log.empty());
  EXPECT_EQ(view.tab, generations_tab);
  EXPECT_EQ(run_state.current_fittest, start);
  tick();
  // The number is padded to four characters, and a timed generation has no "(child=" ending,
  // unlike one bred by a Step.
  EXPECT_EQ(
      view.generation_log,
      std::vector<std::u16string>{u"   1: " + std::u16string(as_text(run_state.current_fittest))});
}

TEST_F(RunControl, step_breeds_with_offspring_lines_and_sets_auto_repeat_by_tab) {
  view.tab = offspring_tab;
  StepButtonClick();
  EXPECT_FALSE(view.step_auto_repeat);
  EXPECT_EQ(view.offspring_log.size(), 100u);
  EXPECT_NE(view.generation_log.back().find(u" (child="), std::u16string::npos);
  EXPECT_FALSE(run_state.is_stepping);

  view.tab = generations_tab;
  StepButtonClick();
  EXPECT_TRUE(view.step_auto_repeat);
  EXPECT_EQ(run_state.generation, 2);
  EXPECT_EQ(controls(), prepared) << "a Step starts no run";
}

TEST_F(RunControl, chart_tab_is_treated_like_the_generations_tab) {
  view.tab = offspring_tab;
  // Turns auto-repeat off first, so that its being on after the next Step is due to the chart tab
  // and not left over.
  StepButtonClick();
  ASSERT_FALSE(view.step_auto_repeat);
  view.tab = chart_tab;
  StepButtonClick();
  EXPECT_TRUE(view.step_auto_repeat);
  run_at(50);
  EXPECT_EQ(view.tab, chart_tab) << "a run is shown on the chart";
}

TEST_F(RunControl, step_reports_the_score_of_its_generation) {
  enter(State::finished);
  StepButtonClick();
  // The finished run stood at generation 3, so the Step's score belongs to generation 4.
  EXPECT_EQ(view.scores.back(), (ScoreReport{4, get_fitness_value(run_state.current_fittest)}));
}

// Each way of preparing a run, from a run in progress.
struct Preparation {
  const char* name;
  // Takes the view as an argument because the table's lambdas are built at namespace scope, where
  // there is no fixture to reach it through.
  std::function<void(RecordingMainView&)> apply;
};

void PrintTo(const Preparation& preparation, std::ostream* os) {
  *os << preparation.name;
}

class Preparations : public RunControl, public ::testing::WithParamInterface<Preparation> {};

// The random start's score comes right after the logs are emptied: every
// line since then has its score after it, even when the settings are
// rejected later in the preparation.
TEST_P(Preparations, report_the_start_s_score_as_generation_0_where_the_logs_are_emptied) {
  enter(State::timed_run);
  tick();
  // Scores from before the preparation remain in the view, so this index marks where the new ones
  // begin.
  const std::size_t before = view.scores.size();
  // A rejected field leaves the handler by this exception, and the checks below must hold in that
  // case too.
  try {
    GetParam().apply(view);
  } catch (const ConversionError&) {
  }
  const std::vector<ScoreReport> since(view.scores.begin() + before, view.scores.end());
  ASSERT_FALSE(since.empty());
  EXPECT_EQ(since.front(), (ScoreReport{0, get_fitness_value(run_state.random_start)}));
  // The start has a score but no log line, hence the one extra. After a timed Run this is 1 score
  // for 0 lines; after an instant run of n generations, n + 1 for n.
  EXPECT_EQ(since.size(), view.generation_log.size() + 1);
  for (std::size_t i = 1; i < since.size(); ++i)
    EXPECT_EQ(since[i].generation, static_cast<std::int32_t>(i));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Preparations,
    ::testing::Values(Preparation{"timed_run",
                                  [](RecordingMainView& v) {
                                    v.speed = 50;
                                    RunButtonClick();
                                  }},
                      Preparation{"instant_run",
                                  [](RecordingMainView& v) {
                                    v.speed = 100;
                                    RunButtonClick();
                                  }},
                      Preparation{"reset", [](RecordingMainView&) { ResetButtonClick(); }},
                      Preparation{"rejected_run",
                                  [](RecordingMainView& v) {
                                    v.fields[EntryField::MaxGen] = u"x";
                                    RunButtonClick();
                                  }},
                      Preparation{"rejected_reset",
                                  [](RecordingMainView& v) {
                                    v.fields[EntryField::Offspring] = u"";
                                    ResetButtonClick();
                                  }}),
    case_name);

TEST_F(RunControl, window_creation_reports_the_start_s_score_as_generation_0) {
  // Compares the whole list, so a second report of the start during creation would fail here.
  EXPECT_EQ(view.scores,
            (std::vector<ScoreReport>{{0, get_fitness_value(run_state.random_start)}}));
  StepButtonClick();
  EXPECT_EQ(view.scores.back(), (ScoreReport{1, get_fitness_value(run_state.current_fittest)}));
}

TEST_F(RunControl, step_reads_changed_settings_into_the_run_in_progress) {
  enter(State::timed_run);
  view.fields[EntryField::Offspring] = u"7";
  // A Step reads the fields again before it breeds, so 7 replaces the count the run was started
  // with and the log gets one line per child.
  StepButtonClick();
  EXPECT_EQ(run_state.offspring_count, 7);
  EXPECT_EQ(view.offspring_log.size(), 7u);
}

TEST_F(RunControl, steps_past_the_target_and_the_limit_keep_breeding) {
  view.fields[EntryField::MaxGen] = u"1";
  view.fields[EntryField::Mutations] = u"100";
  initialize_run();
  // Places the run at the target by hand, so the first Step begins there and the second goes
  // beyond the limit of 1. Neither ends the run, since only ticks and instant runs finish one.
  run_state.current_fittest = target_phrase;
  StepButtonClick();
  StepButtonClick();
  EXPECT_EQ(run_state.generation, 2);
  EXPECT_FALSE(run_state.run_finished);
  EXPECT_NE(run_state.current_fittest, target_phrase);
}

TEST_F(RunControl, tick_at_the_generation_limit_finishes_away_from_the_target) {
  view.fields[EntryField::Mutations] = u"1";
  view.fields[EntryField::MaxGen] = u"2";
  run_at(50);
  tick();
  EXPECT_TRUE(view.timer_enabled);
  // The generation that meets the limit also finishes the run: the first tick gives generation 1
  // and leaves the timer on, the second gives 2 and stops it, with no further tick needed.
  tick();
  EXPECT_NE(run_state.current_fittest, target_phrase);
  EXPECT_EQ(controls(), finished);
  EXPECT_EQ(run_state.generation, 2);
}

TEST_F(RunControl, each_control_reports_what_it_did_with_the_run_as_it_stands) {
  // Reads the score from run_state when called, so it must be called right after the control it
  // checks, before another generation changes the fittest.
  const auto report = [](RunEvent event, std::int32_t generation, std::int32_t chosen = 0) {
    return RunReport{.event = event,
                     .generation = generation,
                     .score = get_fitness_value(run_state.current_fittest),
                     .limit = 100,
                     .chosen_offspring = chosen};
  };
  // The child a Step kept, as its log line shows it: "   2: ... (child=17)".
  const auto logged_child = [this] {
    const std::u16string& line = view.generation_log.back();
    // The 7 skips "(child=", and the length leaves out the closing bracket: for "(child=17)" the
    // two characters "17" remain.
    const auto start = line.find(u"(child=") + 7;
    return std::stoi(to_utf8(line.substr(start, line.size() - start - 1)));
  };

  run_at(50);
  EXPECT_EQ(view.run_reports.back(), report(RunEvent::prepared, 0));
  tick();
  EXPECT_EQ(view.run_reports.back().event, RunEvent::generation);
  EXPECT_GT(view.run_reports.back().chosen_offspring, 0);
  // A tick's log line does not name the child, so the reported number is only checked to be
  // positive and then fed back to compare the other fields.
  EXPECT_EQ(view.run_reports.back(),
            report(RunEvent::generation, 1, view.run_reports.back().chosen_offspring));
  PauseButtonClick();
  EXPECT_EQ(view.run_reports.back(), report(RunEvent::paused, 1));
  PauseButtonClick();
  EXPECT_EQ(view.run_reports.back(), report(RunEvent::resumed, 1));
  StepButtonClick();
  EXPECT_EQ(view.run_reports.back(), report(RunEvent::stepped, 2, logged_child()));
  ResetButtonClick();
  EXPECT_EQ(view.run_reports.back(), report(RunEvent::new_start, 0));
  // One report for each of the six actions; the preparation done by the fixture's constructor adds
  // none.
  EXPECT_EQ(view.run_reports.size(), 6u);
}

TEST_F(RunControl, finished_run_reports_how_it_ended_and_again_when_continued) {
  // High enough for the run to reach the target long before the limit, which the assertion after
  // the run makes sure of.
  view.fields[EntryField::MaxGen] = u"100000";
  run_at(100);
  ASSERT_EQ(run_state.current_fittest, target_phrase);
  const std::int32_t needed = run_state.generation;
  // One report for the preparation, one for each generation and one for the ending. The first
  // takes index 0, so the report of generation n is at index n.
  ASSERT_EQ(view.run_reports.size(), static_cast<std::size_t>(needed) + 2);
  EXPECT_EQ(view.run_reports.front().event, RunEvent::prepared);
  for (std::int32_t generation = 1; generation <= needed; ++generation)
    EXPECT_EQ(view.run_reports[generation].generation, generation);
  EXPECT_EQ(view.run_reports.back(), (RunReport{.event = RunEvent::reached,
                                                .generation = needed,
                                                .score = 28,
                                                .limit = 100000,
                                                .chosen_offspring = 0}));

  view.fields[EntryField::MaxGen] = u"1";
  run_at(50);
  tick();
  // Hitting the target in this generation would be reported as reached and not as at_limit, so
  // that case is ruled out first.
  ASSERT_NE(run_state.current_fittest, target_phrase);
  EXPECT_EQ(view.run_reports.back().event, RunEvent::at_limit);
  EXPECT_EQ(view.run_reports.back().limit, 1);
  EXPECT_EQ(view.run_reports.back().generation, 1);

  PauseButtonClick();
  PauseButtonClick();
  // Drops the reports of the pause and the resumption, so that what remains comes from the tick
  // alone.
  view.run_reports.clear();
  tick();
  EXPECT_EQ(run_state.generation, 1) << "a finished run computes no more generations";
  ASSERT_EQ(view.run_reports.size(), 1u);
  EXPECT_EQ(view.run_reports.back().event, RunEvent::at_limit);
}

TEST_F(RunControl, run_continued_past_its_limit_names_the_limit) {
  view.fields[EntryField::MaxGen] = u"3";
  enter(State::paused);
  // From generation 1 these lead to 4, past the limit of 3, without finishing the run.
  for (int i = 0; i < 3; ++i) StepButtonClick();
  // The Steps cleared stop_requested but left the caption at Continue, so this click restarts the
  // timer instead of pausing. The tick then breeds generation 5 before the limit ends the run.
  PauseButtonClick();
  tick();
  EXPECT_EQ(run_state.generation, 5);
  EXPECT_EQ(view.run_reports.back().event, RunEvent::at_limit);
  EXPECT_EQ(view.run_reports.back().limit, 3);
  EXPECT_EQ(view.run_reports.back().generation, 5);
}

TEST_F(RunControl, continue_after_a_finished_run_stops_on_its_first_tick) {
  enter(State::finished);
  PauseButtonClick();
  PauseButtonClick();
  EXPECT_TRUE(view.timer_enabled);
  EXPECT_EQ(view.caption, u"Pause");
  tick();
  EXPECT_EQ(controls(), finished);
  EXPECT_EQ(run_state.generation, 3) << "no generation after the finish";
}

TEST_F(RunControl, tick_during_a_generation_does_nothing) {
  enter(State::timed_run);
  // Imitates a tick that arrives while a generation is still being computed. It must be dropped
  // without stopping the timer, so that later ticks can go on.
  run_state.in_generation = true;
  tick();
  EXPECT_EQ(run_state.generation, 1);
  EXPECT_TRUE(view.timer_enabled);
}

TEST_F(RunControl, reset_during_a_timed_run_shows_a_new_start_and_an_empty_result_row) {
  enter(State::timed_run);
  const Phrase old_start = run_state.random_start;
  ResetButtonClick();
  EXPECT_EQ(controls(), prepared);
  EXPECT_NE(run_state.random_start, old_start);
  EXPECT_EQ(view.row_text(TileRow::start), as_text(run_state.random_start));
  // Tile positions count from 1 up to and including phrase_length.
  for (int position = 1; position <= phrase_length; ++position) {
    EXPECT_EQ(view.tile(TileRow::result, position).letter, u"");
    EXPECT_EQ(view.tile(TileRow::result, position).colour, mismatch_colour);
  }
  EXPECT_EQ(view.generation_label, u"1") << "the label keeps its last number";
  EXPECT_EQ(run_state.generation, 0);
}

TEST_F(RunControl, rejected_run_during_a_timed_run_empties_the_logs_and_the_run_goes_on) {
  enter(State::timed_run);
  const Phrase fittest = run_state.current_fittest;
  view.tab = offspring_tab;
  view.fields[EntryField::MaxGen] = u"many";
  // The logs are emptied before the settings are read, but the tab, the timer and the fittest
  // phrase change only after they are accepted. The click therefore fails with empty logs over a
  // run that still ticks.
  EXPECT_THROW(RunButtonClick(), ConversionError);
  EXPECT_TRUE(view.generation_log.empty());
  EXPECT_EQ(view.tab, offspring_tab);
  EXPECT_EQ(controls(), timed_run);
  EXPECT_EQ(run_state.current_fittest, fittest);
  tick();
  EXPECT_EQ(run_state.generation, 2);
}

TEST_F(RunControl, rejected_run_while_paused_leaves_the_controls_halted) {
  enter(State::paused);
  view.fields[EntryField::Mutations] = u"5%";
  EXPECT_THROW(RunButtonClick(), ConversionError);
  // Run had already cleared stop_requested and put the caption back to Pause when the field was
  // rejected, but it had not yet started the timer.
  EXPECT_EQ(controls(), halted_by_step);
  EXPECT_EQ(run_state.generation, 1);
}

TEST_F(RunControl, rejected_reset_draws_a_new_start_but_keeps_the_result_row_and_caption) {
  enter(State::paused);
  const std::u16string result_row = view.row_text(TileRow::result);
  const Phrase old_start = run_state.random_start;
  view.fields[EntryField::Offspring] = u"x";
  EXPECT_THROW(ResetButtonClick(), ConversionError);
  // The flags are cleared before the rejection, while the caption, the result row and the
  // generation number would be reset only after it. The old caption thus stands beside a run no
  // longer marked as running.
  EXPECT_EQ(controls(), (Controls{false, u"Continue", false, false, false}));
  EXPECT_NE(run_state.random_start, old_start);
  EXPECT_EQ(view.row_text(TileRow::start), as_text(run_state.random_start));
  EXPECT_EQ(view.row_text(TileRow::result), result_row);
  EXPECT_TRUE(view.generation_log.empty());
  EXPECT_EQ(run_state.generation, 1);

  view.fields[EntryField::Offspring] = u"100";
  // These controls differ from the prepared ones only in the caption, yet Pause does nothing there
  // and resumes here, setting is_running again.
  PauseButtonClick();
  EXPECT_EQ(controls(), timed_run) << "Continue resumes the interrupted run";
}

TEST_F(RunControl, rejected_step_computes_nothing_and_clears_stepping) {
  enter(State::paused);
  view.tab = offspring_tab;
  view.fields[EntryField::MaxGen] = u"12 ";
  EXPECT_THROW(StepButtonClick(), ConversionError);
  // Must be cleared on the way out by exception too, or later ticks would be taken for Steps.
  EXPECT_FALSE(run_state.is_stepping);
  EXPECT_FALSE(view.step_auto_repeat);
  // The settings are read before stop_requested is cleared, so a rejected Step leaves the run
  // paused, whereas an accepted one leads to paused_then_stepped.
  EXPECT_EQ(controls(), paused) << "stop_requested stays set";
  EXPECT_EQ(run_state.generation, 1);
}

}  // namespace
