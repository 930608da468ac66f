// The title of a chart the Experiments window saves: the settings, the runs
// and the seed.

#include <gtest/gtest.h>

#include <QLocale>
#include <ostream>

#include "experiment_window/result_texts.h"
#include "tests/case_name.h"

namespace {

// One row: a plan and the title expected for it, as two line patterns and the numbers that fill
// them.
struct TitleCase {
  const char* name;
  ExperimentPlan plan;
  QString settings_line;  // %1, %2, ... are numbers in the locale
  QString runs_line;
  // Listed in marker order across both lines, settings_line first, then runs_line.
  std::vector<qlonglong> numbers;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.name;
}

class SavedChartTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SavedChartTitle, names_the_settings_the_runs_and_the_seed) {
  const TitleCase& c = GetParam();
  QString expected = c.settings_line + u'\n' + c.runs_line;
  // QString::arg fills the lowest-numbered marker still left, so the order of numbers decides
  // where each one goes. The lone percent sign before "mutations" has no digit after it and stays
  // as it is.
  for (const qlonglong value : c.numbers) expected = expected.arg(QLocale().toString(value));
  EXPECT_EQ(saved_chart_title(&c.plan).toStdString(), expected.toStdString());
}

// A plan lists its settings (mutation percentage, offspring, limit), then the runs and the seed.
// The seed is written out in runs_line because it is expected without the locale's grouping, and
// 18446744073709551615 would not fit a qlonglong.
const TitleCase titles[] = {
    {"one_setting",
     {{{5, 100, 100}}, 10000, 11},
     QStringLiteral("%1 % mutations, %2 offspring, limit %3"),
     QStringLiteral("Runs: %4, seed 11"),
     {5, 100, 100, 10000}},
    {"sweep_over_mutations",
     {{{1, 250, 40}, {2, 250, 40}, {3, 250, 40}}, 500, 18446744073709551615ULL},
     QStringLiteral("%1 to %2 % mutations, %3 offspring, limit %4"),
     QStringLiteral("Runs: %5 at each of %6 settings, seed 18446744073709551615"),
     {1, 3, 250, 40, 500, 3}},
    {"sweep_over_offspring",
     {{{7, 10, 2000000}, {7, 1000, 2000000}}, 1, 0},
     QStringLiteral("%1 % mutations, %2 to %3 offspring, limit %4"),
     QStringLiteral("Runs: %5 at each of %6 settings, seed 0"),
     {7, 10, 1000, 2000000, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Plans, SavedChartTitle, ::testing::ValuesIn(titles), case_name);

TEST(SavedChartTitle, of_a_map_before_any_runs_says_what_the_map_shows) {
  // A null plan gives a fixed title of one line, without runs or seed.
  EXPECT_EQ(saved_chart_title(nullptr).toStdString(),
            "Generations a run needs on average with no limit");
}

}  // namespace
