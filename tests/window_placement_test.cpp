// Where the Experiments window opens: beside the main window where there is
// room, else centred over it, and never beyond the screen's available area.

#include <gtest/gtest.h>

#include <ostream>

#include "experiment_window/window_placement.h"
#include "tests/case_name.h"

// A rectangle as x, y, width x height.
void PrintTo(const QRect& rect, std::ostream* os) {
  *os << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}

namespace {

// The window manager's frame: a title bar of 20 and borders of 1.
const QMargins frame(1, 20, 1, 1);
const WindowSizes experiments{.preferred = {1200, 680}, .least = {900, 600}, .frame = frame};

struct PlacementCase {
  const char* name;
  QRect main_frame, available;
  QRect expected;  // the window's content
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, is_beside_the_main_window_where_there_is_room_and_always_on_the_screen) {
  const PlacementCase& c = GetParam();
  const QRect placed = place_beside(c.main_frame, experiments, c.available);
  EXPECT_EQ(placed, c.expected);
  EXPECT_TRUE(c.available.contains(placed.marginsAdded(frame)));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        PlacementCase{"to_the_right", {0, 0, 700, 380}, {0, 0, 1920, 1080}, {701, 20, 1200, 680}},
        PlacementCase{"to_the_right_shrunk_to_the_room",
                      {0, 100, 700, 380},
                      {0, 0, 1680, 1050},
                      {701, 120, 978, 680}},
        PlacementCase{"to_the_left", {1200, 50, 700, 380}, {0, 0, 1920, 1080}, {1, 70, 1198, 680}},
        PlacementCase{"below_a_main_window_at_the_top",
                      {300, 0, 700, 380},
                      {0, 0, 1440, 1100},
                      {239, 400, 1200, 680}},
        PlacementCase{"over_it_centred_without_room_beside",
                      {264, 210, 752, 380},
                      {0, 0, 1280, 800},
                      {40, 69, 1200, 680}},
        PlacementCase{"centred_and_kept_on_the_screen",
                      {0, 0, 752, 380},
                      {0, 0, 1280, 800},
                      {1, 20, 1200, 680}},
        PlacementCase{"shrunk_to_a_small_screen",
                      {136, 194, 752, 380},
                      {0, 0, 1024, 768},
                      {1, 53, 1022, 680}},
        PlacementCase{"within_the_area_a_panel_leaves",
                      {136, 194, 752, 380},
                      {0, 30, 1024, 700},
                      {1, 50, 1022, 679}}),
    case_name);

}  // namespace
