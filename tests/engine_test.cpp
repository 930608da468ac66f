/*
 * Checks the evolution engine through what it leaves in run_state and in the fixture's recording
 * view. Breeding tests switch on is_stepping so that each offspring is logged, then read scores
 * and phrases back from those lines with fit_of and phrase_of to work out which child should have
 * won. Whole-run tests go through set_random_start, initialize_run and do_run in that order, since
 * each step uses what the one before it left. Tests that depend on chance run from fixed seeds,
 * and several first assert that the seed produces the situation they are about. The plain TESTs
 * cover the random draws and the number column without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "evolution/text.h"
#include "tests/case_name.h"
#include "tests/simulation_fixture.h"

namespace {

using Engine = SimulationTest;

// The target has only capitals and spaces, so no position can match; the trailing "ab" brings the
// 26 letters up to the 28 a phrase needs.
const Phrase lower_case = make_phrase(u"abcdefghijklmnopqrstuvwxyzab");  // scores 0

// The fitness written at the end of an offspring line: "... (fit=11)".
int fit_of(const std::u16string& line) {
  // Skips the five characters of the mark and drops the closing bracket: for "(fit=11)" at p the
  // line has p + 8 characters, so two remain, "11". The line must carry the mark, because npos + 5
  // wraps round to 4.
  const auto start = line.rfind(u"(fit=") + 5;
  return std::stoi(to_utf8(line.substr(start, line.size() - start - 1)));
}

// The phrase inside a log line: the 28 characters after "nnnn: ".
std::u16string phrase_of(const std::u16string& line) {
  // The offset of 6 is four number columns plus ": ". It holds for offspring 10000 and up too,
  // because number_field keeps four digits.
  return line.substr(6, phrase_length);
}

// Recomputes the winner from the log and compares it with the engine's choice. Child numbers start
// at 1, hence the + 1 on the iterator distance here and the - 1 when indexing the log.
TEST_F(Engine, first_offspring_with_the_best_score_is_chosen) {
  use_settings(u"34", u"100", u"200");
  run_state.is_stepping = true;
  // No offspring has this number, so a child that was never assigned shows up.
  std::int32_t child = -1;
  const Phrase chosen =
      make_new_generation(200, make_phrase(u"MEXXIXKS IT XX LIKX A VXRXXX"), child);

  ASSERT_EQ(view.offspring_log.size(), 200u);
  std::vector<int> fits;
  for (const auto& line : view.offspring_log) fits.push_back(fit_of(line));
  const auto best = std::max_element(fits.begin(), fits.end());  // the first of the maxima
  // With a single best offspring, taking the first or the last maximum would give the same answer
  // and the test would prove nothing.
  ASSERT_GT(std::count(fits.begin(), fits.end(), *best), 1) << "seed gives no tie to break";
  EXPECT_EQ(child, best - fits.begin() + 1);
  EXPECT_EQ(as_text(chosen), phrase_of(view.offspring_log[child - 1]));
  EXPECT_EQ(get_fitness_value(chosen), *best);
}

// The parent is the target, with the top score of 28, so any offspring that takes its place must
// be worse. The parent's own score does not enter the choice.
TEST_F(Engine, worse_offspring_still_replaces_the_parent) {
  use_settings(u"100", u"100", u"1");
  // The first seed whose one offspring scores above 0 (a third score 0).
  std::int32_t child = -1;
  Phrase chosen = target_phrase;
  // At 100 % an offspring scores 0 with chance (26/27)^28, about 0.35, and the parent then stays
  // and the next seed is tried. Each pass breeds from target_phrase again, and twenty failures in
  // a row are next to impossible.
  for (std::uint64_t s = seed; chosen == target_phrase && s < seed + 20; ++s) {
    seed_random(s);
    chosen = make_new_generation(1, target_phrase, child);
  }
  ASSERT_NE(chosen, target_phrase) << "no seed gives an offspring that scores";
  EXPECT_LT(get_fitness_value(chosen), phrase_length);
  EXPECT_EQ(child, 1);
}

// Only a score above 0 can displace the parent. At 1 % the five offspring have 140 positions, each
// turning into a match with chance 1 in 2700, so about one seed in twenty would break the premise;
// the loop over the log guards against that.
TEST_F(Engine, parent_stays_when_every_offspring_scores_zero) {
  use_settings(u"1", u"100", u"5");
  run_state.is_stepping = true;
  std::int32_t child = -1;
  const Phrase chosen = make_new_generation(5, lower_case, child);
  for (const auto& line : view.offspring_log)
    ASSERT_EQ(fit_of(line), 0) << "seed gives an offspring that scores";
  EXPECT_EQ(chosen, lower_case);
  EXPECT_EQ(child, -1) << "child changed although none was chosen";
}

// The old log line must go even though nothing is bred, so the log is cleared whether or not a
// stop is already pending.
TEST_F(Engine, stop_requested_before_breeding_breeds_nothing) {
  use_settings(u"100", u"100", u"100");
  run_state.is_stepping = true;
  run_state.stop_requested = true;
  view.offspring_log = {u"old line"};
  std::int32_t child = -1;
  EXPECT_EQ(make_new_generation(100, lower_case, child), lower_case);
  EXPECT_TRUE(view.offspring_log.empty());
  EXPECT_EQ(child, -1);
}

// A Pause that arrives while the third offspring line is shown.
class PausingView : public RecordingMainView {
 public:
  // The base class records the line first, so the size already counts it and the stop falls during
  // the third line, not after it.
  void append_offspring_line(std::u16string_view line) override {
    RecordingMainView::append_offspring_line(line);
    if (offspring_log.size() == 3) run_state.stop_requested = true;
  }
};

TEST_F(Engine, stop_requested_while_listing_ends_the_generation_after_that_offspring) {
  PausingView pausing;
  // From here the engine writes to this view, so the lines are read from pausing and not from the
  // fixture's view.
  install_main_view(&pausing);
  run_state.mutation_percent = 100;
  run_state.is_stepping = true;
  std::int32_t child = -1;
  // Of the 1000 offspring asked for only three are bred, yet the generation still ends with a
  // choice: the best of those three.
  const Phrase chosen = make_new_generation(1000, lower_case, child);
  ASSERT_EQ(pausing.offspring_log.size(), 3u);
  std::vector<int> fits;
  for (const auto& line : pausing.offspring_log) fits.push_back(fit_of(line));
  const auto best = std::max_element(fits.begin(), fits.end());
  ASSERT_GT(*best, 0) << "seed gives three offspring that score 0";
  EXPECT_EQ(child, best - fits.begin() + 1);
  EXPECT_EQ(as_text(chosen), phrase_of(pausing.offspring_log[child - 1]));
}

// Nothing new is listed without stepping, so an empty log can only mean that the old line was
// removed.
TEST_F(Engine, offspring_log_is_cleared_even_when_not_stepping) {
  use_settings(u"5", u"100", u"3");
  view.offspring_log = {u"old line"};
  std::int32_t child = 0;
  make_new_generation(3, target_phrase, child);
  EXPECT_TRUE(view.offspring_log.empty());
}

// Above 50 % every position is redrawn, so offspring of the target are
// uniformly random phrases, matching it at 28/27 positions on average.
TEST_F(Engine, mutation_percent_above_50_redraws_every_position) {
  use_settings(u"51", u"100", u"20000");
  run_state.is_stepping = true;
  std::int32_t child = 0;
  make_new_generation(20000, target_phrase, child);
  double total = 0;
  for (const auto& line : view.offspring_log) total += fit_of(line);
  // One score has a variance of about 1, so the mean of 20000 has a standard deviation near 0.007
  // and the tolerance is about seven of them.
  EXPECT_NEAR(total / 20000, 28.0 / 27.0, 0.05);
}

// The divisor is written out by hand, so the test does not repeat the engine's integer division.
struct RateCase {
  const char* name;
  int percent;
  int divisor;  // 100 div percent
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.percent << " %: one in " << c.divisor;
}

class MutationRate : public SimulationTest, public ::testing::WithParamInterface<RateCase> {};

// Every position of every offspring is redrawn with chance 1 in 100 div
// mutation_percent, and a redrawn one takes another symbol with chance 26/27.
TEST_P(MutationRate, matches_one_in_100_div_percent) {
  run_state.mutation_percent = GetParam().percent;
  run_state.is_stepping = true;
  constexpr int offspring = 15000;
  std::int32_t child = 0;
  // Breeding from the target makes every mismatch with target_phrase a changed position.
  make_new_generation(offspring, target_phrase, child);
  ASSERT_EQ(view.offspring_log.size(), std::size_t{offspring});
  int changed = 0;
  for (const auto& line : view.offspring_log) {
    const std::u16string phrase = phrase_of(line);
    for (int j = 0; j < phrase_length; ++j) changed += phrase[j] != target_phrase[j];
  }
  const double trials = double{offspring} * phrase_length;
  const double p = 26.0 / 27.0 / GetParam().divisor;
  const double sigma = std::sqrt(trials * p * (1 - p));
  // At 5 %, for example, 420000 trials with p = 26/540 expect about 20222 changes with sigma about
  // 139, so the band is roughly 694 either way. A divisor of 19 would give about 21287 and fail.
  EXPECT_NEAR(changed, trials * p, 5 * sigma);
}

// The cases sit where integer division matters: 3 gives 33, 34 and 50 share divisor 2, and 51
// already gives 1. At 34 a plain 34 in 100 would fall far below the expected one in two.
INSTANTIATE_TEST_SUITE_P(
    Percentages, MutationRate,
    ::testing::Values(RateCase{"percent_1", 1, 100}, RateCase{"percent_3", 3, 33},
                      RateCase{"percent_5", 5, 20}, RateCase{"percent_14", 14, 7},
                      RateCase{"percent_34", 34, 2}, RateCase{"percent_50", 50, 2},
                      RateCase{"percent_51", 51, 1}, RateCase{"percent_100", 100, 1}),
    case_name);

TEST(RandomDraw, is_uniform_for_small_bounds) {
  seed_random(7);
  for (const int n : {2, 3, 7, 27, 100}) {
    // Scaling the draws by n keeps the expected count at 2000 for each value, whatever the bound.
    const int draws = 2000 * n;
    std::vector<int> counts(n);
    for (int i = 0; i < draws; ++i) {
      const int r = Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
      ++counts[r];
    }
    double chi_squared = 0;
    for (const int count : counts) chi_squared += std::pow(count - 2000.0, 2) / 2000.0;
    // Far beyond the 99.9 % quantile for n - 1 degrees of freedom.
    const double limit = (n - 1) + 6 * std::sqrt(2.0 * (n - 1));
    // For n = 2 the limit is about 9.5, which lets either count stray up to 97 from 2000; for n =
    // 27 it is about 69.
    EXPECT_LT(chi_squared, limit) << "n = " << n;
  }
}

// Stays outside the fixture, whose fixed reseed makes the draws after Randomize repeatable. Three
// draws below a million coincide by chance once in 10^18.
TEST(RandomDraw, reseeds_in_quick_succession_give_different_streams) {
  Randomize();
  const int first[] = {Random(1000000), Random(1000000), Random(1000000)};
  Randomize();
  const int second[] = {Random(1000000), Random(1000000), Random(1000000)};
  EXPECT_FALSE(std::equal(std::begin(first), std::end(first), std::begin(second)));
}

// A given symbol is missed by all 2000 draws with chance (26/27)^2000, below 10^-32. The second
// check rules out symbols from outside the alphabet.
TEST(RandomDraw, every_symbol_of_the_alphabet_is_drawn) {
  seed_random(3);
  std::u16string seen;
  for (int i = 0; i < 2000; ++i) seen += get_random_character();
  for (const char16_t symbol : alphabet) EXPECT_NE(seen.find(symbol), std::u16string::npos);
  EXPECT_EQ(seen.find_first_not_of(alphabet), std::u16string::npos);
}

// Short numbers are padded with spaces, but zeros left by the cut stay: 10000 becomes "0000", not
// "   0".
TEST(NumberField, right_aligns_four_columns_and_keeps_the_last_four_digits) {
  EXPECT_EQ(number_field(7), u"   7");
  EXPECT_EQ(number_field(63), u"  63");
  EXPECT_EQ(number_field(9999), u"9999");
  EXPECT_EQ(number_field(10000), u"0000");
  EXPECT_EQ(number_field(12345), u"2345");
}

// Offspring 6 is added after stepping ends and must leave no line; the child number given to the
// first generation line is dropped for the same reason.
TEST_F(Engine, generation_line_carries_the_child_only_while_stepping) {
  const std::u16string phrase(as_text(target_phrase));
  add_generation(7, target_phrase, 63);
  run_state.is_stepping = true;
  add_generation(7, target_phrase, 63);
  add_offspring(5, target_phrase, 11);
  run_state.is_stepping = false;
  add_offspring(6, target_phrase, 12);

  EXPECT_EQ(view.generation_log,
            (std::vector<std::u16string>{u"   7: " + phrase, u"   7: " + phrase + u" (child=63)"}));
  EXPECT_EQ(view.offspring_log, std::vector<std::u16string>{u"   5: " + phrase + u" (fit=11)"});
}

TEST_F(Engine, generation_log_is_emptied_by_the_line_after_1001) {
  for (int n = 1; n <= 1001; ++n) add_generation(n, target_phrase, 0);
  EXPECT_EQ(view.generation_log.size(), 1001u);
  EXPECT_EQ(view.generation_log_clears, 0);

  add_generation(1002, target_phrase, 0);
  EXPECT_EQ(view.generation_log.size(), 1u);
  EXPECT_EQ(view.generation_log.front().substr(0, 4), u"1002");
  EXPECT_EQ(run_state.generation_lines, 1);
}

TEST_F(Engine, put_in_result_colours_each_position_by_its_match) {
  Phrase phrase = target_phrase;
  phrase[0] = u'X';
  phrase[8] = u'Q';
  put_in_result(phrase);
  EXPECT_EQ(view.row_text(TileRow::result), u"XETHINKSQIT IS LIKE A VORLIX");
  for (int position = 1; position <= phrase_length; ++position) {
    // Tile positions count from 1 while the phrase is indexed from 0, so the changes at 0 and 8
    // show at 1 and 9. The second replaces a space, which is matched like any letter.
    const bool match = position != 1 && position != 9;
    EXPECT_EQ(view.tile(TileRow::result, position).colour, match ? match_colour : mismatch_colour)
        << "position " << position;
  }
}

// The label shows all five digits while the log line keeps the last four, so 12345 appears there
// as "2345".
TEST_F(Engine, do_one_generation_shows_the_whole_generation_number) {
  use_settings(u"5", u"100", u"10");
  run_state.generation = 12344;
  do_one_generation();
  EXPECT_EQ(run_state.generation, 12345);
  EXPECT_EQ(view.generation_label, u"12345");
  EXPECT_EQ(view.generation_log.back().substr(0, 6), u"2345: ");
  EXPECT_EQ(phrase_of(view.generation_log.back()), as_text(run_state.current_fittest));
  EXPECT_EQ(view.row_text(TileRow::result), as_text(run_state.current_fittest));
  EXPECT_FALSE(run_state.in_generation);
}

TEST_F(Engine, generation_count_wraps_around_past_its_largest_value) {
  use_settings(u"5", u"100", u"1");
  run_state.generation = 2147483647;
  do_one_generation();
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
  // not be an int expression either.
  EXPECT_EQ(run_state.generation, -2147483647 - 1);
  EXPECT_EQ(view.generation_label, u"-2147483648");
  EXPECT_EQ(view.generation_log.back().substr(0, 6), u"3648: ");
}

// initialize_run copies the start into current_fittest; a later redraw must not reach a run that
// already holds its copy.
TEST_F(Engine, set_random_start_redraws_the_start_but_not_the_current_fittest) {
  set_random_start();
  const Phrase first_start = run_state.random_start;
  initialize_run();
  set_random_start();
  EXPECT_NE(run_state.random_start, first_start);
  EXPECT_EQ(run_state.current_fittest, first_start);
  EXPECT_EQ(view.row_text(TileRow::start), as_text(run_state.random_start));
}

// Every field is made stale first, so a reset that was left out cannot pass unnoticed.
TEST_F(Engine, initialize_run_prepares_a_fresh_run_from_the_random_start) {
  set_random_start();
  run_state.stop_requested = run_state.run_finished = true;
  run_state.generation = 40;
  run_state.generation_lines = 40;
  view.generation_log = {u"old"};
  view.offspring_log = {u"old"};
  view.generation_label = u"40";

  initialize_run();

  EXPECT_FALSE(run_state.stop_requested);
  EXPECT_FALSE(run_state.run_finished);
  EXPECT_EQ(run_state.generation, 0);
  EXPECT_EQ(run_state.generation_lines, 0);
  EXPECT_EQ(run_state.current_fittest, run_state.random_start);
  EXPECT_EQ(run_state.mutation_percent, 5);
  EXPECT_TRUE(view.generation_log.empty());
  EXPECT_TRUE(view.offspring_log.empty());
  EXPECT_EQ(view.generation_label, u"40") << "the label waits for the first generation";
}

// Pins the order inside initialize_run: the stop flag and the logs are reset before the entry
// fields are read, while the generation, the fittest phrase and run_finished change only after all
// fields convert. As run_finished stays set, a do_run after the failure computes nothing.
TEST_F(Engine, rejected_settings_leave_the_run_but_empty_the_logs) {
  run_state.stop_requested = run_state.run_finished = true;
  run_state.generation = 40;
  run_state.generation_lines = 40;
  run_state.current_fittest = lower_case;
  view.generation_log = {u"old"};
  view.fields[EntryField::Offspring] = u"lots";

  EXPECT_THROW(initialize_run(), ConversionError);

  EXPECT_FALSE(run_state.stop_requested);
  EXPECT_TRUE(view.generation_log.empty());
  EXPECT_EQ(run_state.generation_lines, 0);
  EXPECT_EQ(run_state.generation, 40);
  EXPECT_EQ(run_state.current_fittest, lower_case);
  EXPECT_TRUE(run_state.run_finished);
  EXPECT_EQ(run_state.max_generations, 100) << "fields before the rejected one are read";
}

TEST_F(Engine, do_run_stops_at_the_generation_limit) {
  // One wholly random offspring per generation has practically no chance of hitting the target, so
  // only the limit can end this run.
  set_fields(u"100", u"250", u"1");
  set_random_start();
  initialize_run();
  do_run();
  EXPECT_EQ(run_state.generation, 250);
  EXPECT_EQ(view.generation_log.size(), 250u);
  EXPECT_TRUE(run_state.run_finished);
}

TEST_F(Engine, every_generation_reports_the_score_of_its_fittest_from_generation_0_on) {
  set_random_start();
  initialize_run();
  ASSERT_EQ(view.scores,
            (std::vector<ScoreReport>{{0, get_fitness_value(run_state.random_start)}}));
  do_run();

  // Scores hold one extra entry, for generation 0, so scores[g] belongs to generation_log[g - 1].
  // This pairing needs a run of at most 1001 generations, since the log is emptied beyond that.
  ASSERT_EQ(view.scores.size(), view.generation_log.size() + 1);
  for (std::size_t g = 1; g < view.scores.size(); ++g) {
    const std::u16string fittest = phrase_of(view.generation_log[g - 1]);
    int matching = 0;
    for (int i = 0; i < phrase_length; ++i) matching += fittest[i] == target_phrase[i];
    EXPECT_EQ(view.scores[g], (ScoreReport{static_cast<std::int32_t>(g), matching}));
  }
  EXPECT_EQ(view.scores.back().score, get_fitness_value(run_state.current_fittest));
}

TEST_F(Engine, do_run_stops_at_the_target) {
  set_random_start();
  // Has to come before initialize_run, which reads the entry fields. The high limit leaves the
  // target as the reason for stopping.
  view.fields[EntryField::MaxGen] = u"100000";
  initialize_run();
  do_run();
  EXPECT_EQ(run_state.current_fittest, target_phrase);
  EXPECT_LT(run_state.generation, 100000);
  EXPECT_EQ(view.generation_label, decimal_text(run_state.generation));
  EXPECT_TRUE(run_state.run_finished);
}

// What the fixture promises every test: after a Randomize the same draws as
// on the run before, so a failing test replays.
TEST_F(Engine, the_same_fixed_reseed_replays_a_whole_run) {
  // The reseed is fixed before the start is drawn, so the start and the whole run both follow from
  // it. The log is returned by value, as the next run clears the view's own.
  const auto whole_run = [this](std::uint64_t reseed) {
    use_fixed_reseed(reseed);
    set_random_start();
    initialize_run();
    do_run();
    return view.generation_log;
  };
  const auto first = whole_run(seed);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(whole_run(seed), first);
  // Without a differing seed, an engine that ignored the seed altogether would also pass.
  EXPECT_NE(whole_run(seed + 1), first);
}

// Sets one flag at a time, so each is shown to hold do_run back by itself.
TEST_F(Engine, do_run_computes_nothing_when_stopped_or_finished) {
  set_random_start();
  initialize_run();
  run_state.run_finished = true;
  do_run();
  run_state.run_finished = false;
  run_state.stop_requested = true;
  do_run();
  EXPECT_EQ(run_state.generation, 0);
  EXPECT_TRUE(view.generation_log.empty());
}

}  // namespace
