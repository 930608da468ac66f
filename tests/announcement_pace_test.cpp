/*
 * Checks the pace of announcements against a table, in simulated milliseconds and without a real
 * clock. Each row lists the messages that came and those that should be spoken; spoken plays the
 * first list through an AnnouncementPace, and the test compares the result with the second.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/case_name.h"
#include "ui/announcement_pace.h"

namespace {

using Kind = AnnouncementPace::Kind;
using Time = AnnouncementPace::Time;

struct Message {
  int at_ms;
  Kind kind;
  bool operator==(const Message&) const = default;
};

void PrintTo(const Message& message, std::ostream* os) {
  *os << (message.kind == Kind::outcome ? "outcome" : "progress") << " at " << message.at_ms;
}

// Messages of one kind every `step` ms from `first` up to `last`.
std::vector<Message> every(int step, int first, int last, Kind kind) {
  // last is included only when a step lands on it: every 400 from 0 to 2000 gives six messages,
  // the final one at 2000.
  std::vector<Message> messages;
  for (int at = first; at <= last; at += step) messages.push_back({at, kind});
  return messages;
}

// Does not sort: then must start no earlier than first ends, because spoken feeds the messages in
// list order.
std::vector<Message> joined(std::vector<Message> first, const std::vector<Message>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Feeds the messages that came, in order, and speaks each waiting one when it
// falls due; returns what was spoken and when.
std::vector<Message> spoken(const std::vector<Message>& came) {
  AnnouncementPace pace;
  std::vector<Message> said;
  auto next = came.begin();
  // Goes on after the last message until nothing waits, so announcements that fall due later are
  // still collected.
  while (next != came.end() || pace.due()) {
    const auto due = pace.due();
    // The earlier of the two times goes first, and a tie goes to the waiting announcement. With
    // outcomes at 0 and 3000, the first falls due at 250 and is taken before the second is added.
    if (due && (next == came.end() || due->count() <= next->at_ms)) {
      const auto kind = pace.take(*due);
      said.push_back({static_cast<int>(due->count()), *kind});
    } else {
      pace.add(next->kind, Time(next->at_ms));
      ++next;
    }
  }
  return said;
}

struct PaceCase {
  const char* name;
  std::vector<Message> came;
  std::vector<Message> said;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.name;
}

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, speaks_at_a_pace_a_listener_can_follow) {
  EXPECT_EQ(spoken(GetParam().came), GetParam().said);
}

// The expected times follow from three delays. A lone outcome is spoken 250 ms after it came.
// Outcomes in quick succession wait until 1500 ms after the newest: 200 gives 1700, 11950 gives
// 13450 and 2100 gives 3600. A stream that does not pause is spoken every 5000 ms, as at 5050 and
// 10050, and progress waits as long after the last announcement: 250 gives 5250.
const PaceCase pace_cases[] = {
    {"a_lone_outcome_once_it_has_settled", {{0, Kind::outcome}}, {{250, Kind::outcome}}},
    {"outcomes_apart_each_soon",
     {{0, Kind::outcome}, {3000, Kind::outcome}},
     {{250, Kind::outcome}, {3250, Kind::outcome}}},
    {"outcomes_in_quick_succession_once_as_the_newest_when_the_stream_has_passed",
     {{0, Kind::outcome}, {100, Kind::outcome}, {200, Kind::outcome}},
     {{1700, Kind::outcome}}},
    {"a_held_step_every_period_and_once_released",
     every(100, 50, 11950, Kind::outcome),
     {{5050, Kind::outcome}, {10050, Kind::outcome}, {13450, Kind::outcome}}},
    {"progress_at_once_then_once_a_period",
     every(400, 0, 11600, Kind::progress),
     {{0, Kind::progress},
      {5000, Kind::progress},
      {10000, Kind::progress},
      {15000, Kind::progress}}},
    {"the_end_of_a_run_in_place_of_waiting_progress_when_the_stream_has_passed",
     joined(every(400, 0, 2000, Kind::progress), {{2100, Kind::outcome}}),
     {{0, Kind::progress}, {3600, Kind::outcome}}},
    {"progress_a_period_after_the_outcome_before_it",
     {{0, Kind::outcome}, {400, Kind::progress}, {800, Kind::progress}},
     {{250, Kind::outcome}, {5250, Kind::progress}}},
    {"progress_that_came_while_an_outcome_settled_after_it",
     {{0, Kind::outcome}, {100, Kind::progress}},
     {{250, Kind::outcome}, {5250, Kind::progress}}},
};
INSTANTIATE_TEST_SUITE_P(Table, Pace, ::testing::ValuesIn(pace_cases), case_name);

// spoken calls take only when something is due, so the empty case needs its own test.
TEST(Pace, waits_for_nothing_when_nothing_came) {
  AnnouncementPace pace;
  EXPECT_FALSE(pace.due());
  EXPECT_FALSE(pace.take(Time(10)));
}

}  // namespace
