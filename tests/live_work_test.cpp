// Long work through the recording view: it lets the window handle its events
// as it computes, stops for Pause and for the end of the application, lists a
// bounded number of offspring, and gives its memory back when it runs out.

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <ostream>

#include "evolution/text.h"
#include "tests/case_name.h"
#include "tests/simulation_fixture.h"

namespace {

using std::chrono::steady_clock;

// A clock that moves on by 1 ms at every reading, so that the window is
// called back at the same points in every run of a test.
steady_clock::time_point scripted_now;
steady_clock::time_point scripted_clock() {
  return scripted_now += std::chrono::milliseconds(1);
}

class LiveWork : public SimulationTest {
 protected:
  LiveWork() {
    use_work_clock(&scripted_clock);
    set_random_start();
    initialize_run();
  }
  ~LiveWork() override { use_work_clock(&steady_clock::now); }

  // Run at the slider's top.
  void instant_run() {
    view.speed = 100;
    RunButtonClick();
  }

  // The number at the start of the generation log's last line.
  std::u16string last_generation_number() const { return view.generation_log.back().substr(0, 4); }
};

TEST_F(LiveWork, short_work_never_calls_the_window_back) {
  instant_run();
  StepButtonClick();
  EXPECT_TRUE(run_state.run_finished);
  EXPECT_EQ(view.pending_event_handlings, 0);
}

TEST_F(LiveWork, long_instant_run_and_long_step_let_the_window_handle_events) {
  set_fields(u"100", u"200000", u"1");
  instant_run();
  EXPECT_GT(view.pending_event_handlings, 0);
  EXPECT_EQ(run_state.generation, 200000) << "handling events alone stops nothing";

  view.pending_event_handlings = 0;
  set_fields(u"5", u"100", u"200000");
  StepButtonClick();
  EXPECT_GT(view.pending_event_handlings, 0);
  EXPECT_EQ(view.offspring_log.size(), 200000u);
}

// Time spent inside the window, with the About window open for instance, is
// not computing time: it does not bring the next call sooner.
TEST_F(LiveWork, time_spent_handling_events_is_not_computing_time) {
  set_fields(u"100", u"100000", u"1");
  use_fixed_reseed(1);
  instant_run();
  const int undisturbed = view.pending_event_handlings;

  view.pending_event_handlings = 0;
  view.events_while_busy = {[] { scripted_now += std::chrono::hours(1); }};
  instant_run();
  EXPECT_EQ(view.pending_event_handlings, undisturbed);
}

enum class Work { instant_run, step_in_a_run, step_before_any_run };
enum class Event { pause, exit, window_closed };

struct StopCase {
  const char* name;
  Work work;
  Event event;
  std::u16string caption;  // after the work
  bool is_running;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class WorkStops : public LiveWork, public ::testing::WithParamInterface<StopCase> {
 protected:
  void deliver_on_second_call(Event event) {
    const auto act = [this, event] {
      switch (event) {
        case Event::pause:
          PauseButtonClick();
          break;
        case Event::exit:
          ExitButtonClick();
          break;
        case Event::window_closed:  // the title bar's close button, Ctrl+Q
          view.closed = true;
          break;
      }
    };
    view.events_while_busy = {[] {}, act};
  }
};

TEST_P(WorkStops, at_once_and_completes_the_generation_in_progress) {
  const StopCase& c = GetParam();
  if (c.work == Work::step_in_a_run) {
    view.speed = 50;
    RunButtonClick();
    Timer1Timer();
  }
  const std::int32_t generation_before = run_state.generation;
  deliver_on_second_call(c.event);

  if (c.work == Work::instant_run) {
    set_fields(u"100", u"50000000", u"1");
    instant_run();
    EXPECT_LT(run_state.generation, 50000000);
    EXPECT_FALSE(run_state.run_finished);
    EXPECT_EQ(last_generation_number(), number_field(run_state.generation));
  } else {
    set_fields(u"5", u"100", u"50000000");
    StepButtonClick();
    EXPECT_EQ(run_state.generation, generation_before + 1);
    EXPECT_LT(view.offspring_log.size(), 50000000u);
    EXPECT_NE(view.generation_log.back().find(u" (child="), std::u16string::npos);
    EXPECT_FALSE(run_state.is_stepping);
  }
  EXPECT_TRUE(view.events_while_busy.empty());
  EXPECT_EQ(view.pending_event_handlings, 2) << "the work went on after the event";
  EXPECT_TRUE(run_state.stop_requested);
  EXPECT_EQ(run_state.is_running, c.is_running);
  EXPECT_EQ(view.caption, c.caption);
  EXPECT_FALSE(view.timer_enabled);
  EXPECT_FALSE(run_state.in_generation);
}

INSTANTIATE_TEST_SUITE_P(
    Events, WorkStops,
    ::testing::Values(
        StopCase{"instant_run_paused", Work::instant_run, Event::pause, u"Continue", true},
        StopCase{"instant_run_exited", Work::instant_run, Event::exit, u"Pause", false},
        StopCase{"instant_run_window_closed", Work::instant_run, Event::window_closed, u"Pause",
                 false},
        StopCase{"step_in_a_run_paused", Work::step_in_a_run, Event::pause, u"Continue", true},
        StopCase{"step_before_any_run_paused", Work::step_before_any_run, Event::pause, u"Pause",
                 false},
        StopCase{"step_exited", Work::step_in_a_run, Event::exit, u"Pause", false},
        StopCase{"step_window_closed", Work::step_before_any_run, Event::window_closed, u"Pause",
                 false}),
    case_name);

TEST_F(LiveWork, continue_after_pausing_an_instant_run_goes_on_as_a_timed_run) {
  view.speed = 100;
  TrackBar1Change();
  set_fields(u"100", u"50000000", u"1");
  view.events_while_busy = {[] { PauseButtonClick(); }};
  instant_run();
  const std::int32_t paused_at = run_state.generation;

  PauseButtonClick();
  EXPECT_EQ(view.caption, u"Pause");
  EXPECT_TRUE(view.timer_enabled);
  EXPECT_EQ(view.timer_interval, 1);
  Timer1Timer();
  EXPECT_EQ(run_state.generation, paused_at + 1);
  EXPECT_EQ(last_generation_number(), number_field(paused_at + 1));
}

// A Step lists its first 1,000,000 offspring; one more line tells how many
// more it bred. The view counts the lines and keeps only the last one.
class CountingView : public RecordingMainView {
 public:
  std::size_t offspring_lines = 0;
  std::u16string last_offspring_line;
  bool pause_past_the_listing = false;  // Pause at the first call past 1,000,000 lines

  void clear_offspring_log() override { offspring_lines = 0; }
  void append_offspring_line(std::u16string_view line) override {
    ++offspring_lines;
    last_offspring_line = line;
  }
  bool handle_pending_events() override {
    if (pause_past_the_listing && offspring_lines >= 1000000) PauseButtonClick();
    return true;
  }
};

struct ListingCase {
  const char* name;
  bool stepping;
  std::u16string offspring;
  bool paused;
  std::size_t lines;
  std::u16string last_line_start;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.name;
}

class OffspringListing : public SimulationTest, public ::testing::WithParamInterface<ListingCase> {
 protected:
  OffspringListing() {
    use_work_clock(&scripted_clock);
    install_main_view(&counting);
  }
  ~OffspringListing() override { use_work_clock(&steady_clock::now); }
  CountingView counting;
};

TEST_P(OffspringListing, stops_at_a_million_lines_and_tells_how_many_more_were_bred) {
  const ListingCase& c = GetParam();
  counting.fields = {{EntryField::Mutations, u"1"},
                     {EntryField::MaxGen, u"1"},
                     {EntryField::Offspring, c.offspring}};
  counting.pause_past_the_listing = c.paused;
  set_random_start();
  initialize_run();
  if (c.stepping) {
    StepButtonClick();
  } else {
    counting.speed = 100;
    RunButtonClick();
  }
  EXPECT_EQ(counting.offspring_lines, c.lines);
  const std::u16string& line = counting.last_offspring_line;
  ASSERT_EQ(line.substr(0, c.last_line_start.size()), c.last_line_start);
  if (c.paused) {
    // Paused somewhere past the listing: the line counts what was bred.
    const std::int32_t unlisted = std::stoi(to_utf8(line.substr(c.last_line_start.size())));
    EXPECT_GT(unlisted, 0);
    EXPECT_LT(unlisted, 19000000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OffspringListing,
    ::testing::Values(
        ListingCase{"a_million_all_listed", true, u"1000000", false, 1000000, u"0000: "},
        ListingCase{"three_more_told_in_one_line", true, u"1000003", false, 1000001,
                    u"... 3 more offspring not listed"},
        ListingCase{"paused_counts_those_bred", true, u"20000000", true, 1000001, u"... "},
        ListingCase{"a_run_lists_nothing", false, u"1000003", false, 0, u""}),
    case_name);

// When an allocation fails during a generation, the work stops and the
// offspring log is emptied before the error travels on to be reported; the
// program then goes on.
enum class FailingWork { step, instant_run, tick };

struct MemoryCase {
  const char* name;
  FailingWork work;
  std::size_t lines_until_out_of_memory;
  std::int32_t generation;  // after the failure
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << c.name;
}

class OutOfMemory : public LiveWork, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(OutOfMemory, stops_the_work_and_frees_the_offspring_lines_before_the_report) {
  const MemoryCase& c = GetParam();
  set_fields(u"5", u"100", c.work == FailingWork::instant_run ? u"1" : u"1000");
  switch (c.work) {
    case FailingWork::step:
      view.lines_until_out_of_memory = c.lines_until_out_of_memory;
      EXPECT_THROW(StepButtonClick(), std::bad_alloc);
      break;
    case FailingWork::instant_run:
      view.lines_until_out_of_memory = c.lines_until_out_of_memory;
      EXPECT_THROW(instant_run(), std::bad_alloc);
      break;
    case FailingWork::tick:
      view.speed = 50;
      RunButtonClick();
      view.lines_until_out_of_memory = c.lines_until_out_of_memory;
      EXPECT_THROW(Timer1Timer(), std::bad_alloc);
      break;
  }
  EXPECT_TRUE(view.offspring_log.empty());
  EXPECT_FALSE(view.timer_enabled);
  EXPECT_FALSE(run_state.in_generation);
  EXPECT_FALSE(run_state.is_stepping);
  EXPECT_EQ(run_state.generation, c.generation);

  view.lines_until_out_of_memory = std::numeric_limits<std::size_t>::max();
  set_fields(u"5", u"100", u"1000");
  StepButtonClick();
  EXPECT_EQ(view.offspring_log.size(), 1000u);
  EXPECT_EQ(run_state.generation, c.generation + 1);
  EXPECT_EQ(view.generation_label, decimal_text(c.generation + 1));
}

// The failing line: the step's 501st offspring, the run's 51st generation
// line (counted when its line fails), the tick's generation line.
INSTANTIATE_TEST_SUITE_P(Works, OutOfMemory,
                         ::testing::Values(MemoryCase{"step", FailingWork::step, 500, 0},
                                           MemoryCase{"instant_run", FailingWork::instant_run, 50,
                                                      51},
                                           MemoryCase{"timer_tick", FailingWork::tick, 0, 1}),
                         case_name);

}  // namespace
