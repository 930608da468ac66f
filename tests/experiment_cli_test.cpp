// vorlix-experiment through its entry point: the CSV it prints as the runs
// finish, the help, the one-line error and status 2 of every bad option or
// value, and what happens when the output cannot take the rows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/exact_law.h"
#include "experiment_cli/experiment_cli.h"
#include "experiment_cli/progress_bar.h"
#include "tests/case_name.h"

namespace {

// Each program test turns an argument list into an argv, hands it to run_command_line and compares
// the returned status with the exact text on both outputs. The shorter run_program collects
// everything in memory and returns it as an Outcome; the longer one takes an Output from the
// caller, so that a test can supply one that refuses rows or fails. Tests that read rows split the
// text into lines and, for the law, into fields, which are held against ExactLaw and summarise_law
// computed in the test itself. Almost every run of the simulation is given a seed, which keeps its
// rows repeatable and its error output free of the seed notice. The progress bar's text is also
// checked directly, without running the program.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Takes the arguments by value because the program name has to be put in front as argv[0]; callers
// list only what follows it.
int run_program(std::vector<std::string> arguments, Output& out, std::ostream& err,
                bool terminal = false) {
  arguments.insert(arguments.begin(), "vorlix-experiment");
  std::vector<const char*> argv;
  // The pointers lead into the strings of the local vector, so nothing may be inserted into
  // arguments from here until run_command_line has returned.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return run_command_line(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
}

Outcome run_program(std::vector<std::string> arguments, bool terminal = false) {
  TextOutput out;
  std::ostringstream err;
  const int status = run_program(std::move(arguments), out, err, terminal);
  return {status, out.text(), err.str()};
}

// The newline that ends the last row adds no empty line, so a header and 25 rows count as 26
// lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr auto header = "run,mutation_percent,offspring,max_generations,generations,reached_target";

TEST(ExperimentProgram, prints_the_header_and_one_row_per_run_in_run_order) {
  const Outcome result = run_program({"--runs", "25", "--seed", "11", "--threads", "3"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "") << "a given seed is not repeated";
  const std::vector<std::string> lines = lines_of(result.out);
  // An assertion that stops the test, since the lines below index up to 25.
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], header);
  // The header takes index 0, so the row of run n is lines[n].
  for (std::size_t run = 1; run <= 25; ++run)
    EXPECT_EQ(lines[run].substr(0, lines[run].find(',')), std::to_string(run));
  // The prefix covers run, mutation_percent, offspring and max_generations, and stops before the
  // generations, which depend on the seed.
  EXPECT_EQ(lines[1].substr(0, 12), "1,5,100,100,") << "the window's defaults";
}

TEST(ExperimentProgram, rows_do_not_depend_on_the_number_of_threads) {
  // 2:10:4 gives 2, 6 and 10 percent and 20:60:40 gives 20 and 60 offspring: six settings of 40
  // runs each.
  const std::vector<std::string> sweep = {"--runs",
                                          "40",
                                          "--seed",
                                          "3",
                                          "--max-generations",
                                          "50",
                                          "--sweep-mutations",
                                          "2:10:4",
                                          "--sweep-offspring",
                                          "20:60:40"};
  std::vector<std::string> one = sweep, eight = sweep;
  one.insert(one.end(), {"--threads", "1"});
  eight.insert(eight.end(), {"--threads", "8"});
  const Outcome first = run_program(one);
  EXPECT_EQ(lines_of(first.out).size(), 1u + 6u * 40u);
  EXPECT_EQ(first.out, run_program(eight).out);
  // Run 41 is the first run of the second setting. It shows 2 percent with 60 offspring; were the
  // mutations the inner loop, it would show 6 percent with 20.
  EXPECT_EQ(lines_of(first.out)[41].substr(0, 11), "41,2,60,50,") << "offspring inner";
}

TEST(ExperimentProgram, without_a_seed_draws_one_and_says_which_on_standard_error) {
  const Outcome result = run_program({"--runs", "3", "--max-generations", "2"});
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(result.err.rfind("vorlix-experiment: seed ", 0), 0u) << result.err;
  // The prefix is 24 characters long, and the 25th character left out is the closing newline, so
  // just the digits remain.
  const std::string seed = result.err.substr(24, result.err.size() - 25);
  // The announced seed must be enough to repeat the run: giving it back has to produce the same
  // rows.
  EXPECT_EQ(run_program({"--runs", "3", "--max-generations", "2", "--seed", seed}).out, result.out);
}

TEST(ExperimentProgram, draws_its_progress_bar_on_a_terminal_only_and_clears_it) {
  const Outcome result = run_program({"--runs", "5", "--seed", "1"}, true);
  // Five rows and the header, so nothing of the bar has added a line to standard output.
  EXPECT_EQ(lines_of(result.out).size(), 6u);
  EXPECT_NE(result.err.find("\r["), std::string::npos);
  // The last four characters are a carriage return and the escape sequence that erases to the end
  // of the line, so no remains of the bar stay on the terminal.
  EXPECT_EQ(result.err.substr(result.err.size() - 4), "\r\033[K");
}

TEST(ExperimentProgram, help_goes_to_standard_output_with_status_0) {
  const Outcome result = run_program({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* option : {"--runs", "--offspring", "--mutations", "--max-generations", "--seed",
                             "--threads", "--sweep-mutations", "--sweep-offspring"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// Takes the header and the first two rows, then its reader goes away.
class ReaderLeavingAfterTwoRows : public Output {
 public:
  // The write that brings the third newline is still accepted whole and returns true. The
  // departure shows only afterwards, through reader_gone or through the failure of the next write.
  bool write(std::string_view text) override {
    if (gone_) {
      fail(true, {});
      return false;
    }
    text_ += text;
    gone_ = std::count(text_.begin(), text_.end(), '\n') >= 3;
    return true;
  }
  bool reader_gone() const override { return gone_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  // Atomic so that reader_gone can be asked on one thread while another is in write. The text has
  // no such protection and is read only after the program has returned.
  std::atomic<bool> gone_ = false;
};

// Runs 3 and 4 never end by themselves: the first rows must go out while
// they run, and the reader's leaving must end them.
TEST(ExperimentProgram, writes_rows_as_runs_finish_and_ends_quietly_when_the_reader_goes) {
  ReaderLeavingAfterTwoRows out;
  std::ostringstream err;
  // The step leads from 100 straight to 2147483647, which makes two settings: runs 1 and 2 have
  // 100 offspring, runs 3 and 4 have 2147483647. Four threads let all four runs be under way at
  // once.
  const int status = run_program({"--runs", "2", "--seed", "1", "--threads", "4",
                                  "--sweep-offspring", "100:2147483647:2147483547"},
                                 out, err);
  EXPECT_EQ(status, closed_pipe_status);
  EXPECT_EQ(err.str(), "");
  const std::vector<std::string> lines = lines_of(out.text());
  // Exactly the header and rows 1 and 2: nothing may be added once the reader has gone.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 2), "2,");
}

// An output that fails as a real one does: a full disk, a closed
// descriptor, or a pipe whose reader has closed it.
struct FailingCase {
  const char* name;
  std::vector<std::string> arguments;
  // A function rather than a descriptor, so that the output is opened when the case runs and not
  // when the list of cases is built. It may return -1 if opening fails.
  int (*open_output)();
  int status;
  const char* message;
};

// GoogleTest finds this by its name and parameter types and uses it to show the case; otherwise it
// would print the bytes of the struct.
void PrintTo(const FailingCase& c, std::ostream* os) {
  *os << c.name;
}

// Opening this device succeeds, but every write to it fails with ENOSPC, the error whose text the
// cases expect.
int full_disk() {
  return open("/dev/full", O_WRONLY | O_CLOEXEC);
}

// The number returned is invalid only until something in the process opens a descriptor, as the
// lowest free number is handed out first.
int closed_descriptor() {
  const int descriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);
  close(descriptor);
  return descriptor;
}

int pipe_without_reader() {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  // With the only reading end closed, a write fails with EPIPE. It also raises SIGPIPE, which
  // would end the test process if the fixture did not ignore it. The caller owns the writing end.
  close(ends[0]);
  return ends[1];
}

class FailingOutput : public ::testing::TestWithParam<FailingCase> {
 protected:
  // The program ignores SIGPIPE, and so does this test.
  void SetUp() override { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { std::signal(SIGPIPE, previous_); }

 private:
  // The disposition found by SetUp. Signal handling belongs to the whole process, so TearDown puts
  // it back for the tests that follow.
  void (*previous_)(int) = nullptr;
};

TEST_P(FailingOutput, gives_one_line_naming_the_output_and_status_1_or_ends_quietly) {
  const FailingCase& c = GetParam();
  const int descriptor = c.open_output();
  DescriptorOutput out(descriptor);
  std::ostringstream err;
  EXPECT_EQ(run_program(c.arguments, out, err), c.status);
  // The whole error text is compared, so a second line or a repeated message fails the case; an
  // empty message stands for a quiet end.
  EXPECT_EQ(err.str(), c.message);
  // Skips the -1 of a failed open. For the descriptor that is already closed, this call just fails
  // and its result is ignored.
  if (descriptor >= 0) close(descriptor);
}

// The cases cover rows, help and law, since each must report a failed write. Those that run the
// simulation give a seed, as the seed notice would otherwise join the expected text. The closed
// pipe gets 100000000 runs, the most allowed, so the program has to stop early rather than work
// through them.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingOutput,
    ::testing::Values(
        FailingCase{
            "rows_to_a_full_disk",
            {"--runs", "50", "--seed", "1"},
            full_disk,
            1,
            "vorlix-experiment: cannot write to standard output: No space left on device\n"},
        FailingCase{
            "help_to_a_full_disk",
            {"--help"},
            full_disk,
            1,
            "vorlix-experiment: cannot write to standard output: No space left on device\n"},
        FailingCase{
            "law_to_a_full_disk",
            {"--law", "--sweep-offspring", "1:2000:1"},
            full_disk,
            1,
            "vorlix-experiment: cannot write to standard output: No space left on device\n"},
        FailingCase{"rows_to_a_closed_descriptor",
                    {"--runs", "50", "--seed", "1"},
                    closed_descriptor,
                    1,
                    "vorlix-experiment: cannot write to standard output: Bad file descriptor\n"},
        FailingCase{"rows_to_a_closed_pipe",
                    {"--runs", "100000000", "--seed", "1"},
                    pipe_without_reader,
                    closed_pipe_status,
                    ""},
        FailingCase{
            "help_to_a_closed_pipe", {"--help"}, pipe_without_reader, closed_pipe_status, ""}),
    case_name);

struct BadCase {
  const char* name;
  std::vector<std::string> arguments;
  // Holds only the part after the program name; the test adds the prefix and the closing newline.
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const std::string& argument : c.arguments) *os << ' ' << argument;
}

class BadOption : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOption, gives_one_line_naming_it_status_2_and_no_output) {
  const Outcome result = run_program(GetParam().arguments);
  EXPECT_EQ(result.status, 2);
  // Bad arguments must be refused before anything is written, even the CSV header.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("vorlix-experiment: ") + GetParam().message + "\n");
}

// Values beyond 32 bits check that nothing is cut down before the range test: the low 32 bits of
// -0x1FFFFFFFF are 1, which would pass as an allowed offspring count. Messages repeat the value as
// typed, hexadecimal included. Negative values are attached with an equals sign. The last case
// multiplies: 100000 runs at 2000 settings make 200000000, twice the limit, though each number is
// allowed alone.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadOption,
    ::testing::Values(
        BadCase{"unknown_option", {"--runs", "5", "--speed", "3"}, "--speed: no such option"},
        BadCase{"stray_argument", {"100"}, "100: unexpected argument"},
        BadCase{"missing_value_at_the_end", {"--runs"}, "--runs: needs a value"},
        BadCase{
            "missing_value_before_an_option", {"--runs", "--seed", "1"}, "--runs: needs a value"},
        BadCase{"runs_not_a_number", {"--runs", "many"}, "--runs: \"many\" is not an integer"},
        BadCase{"runs_zero", {"--runs", "0"}, "--runs: 0 is too small: the smallest allowed is 1"},
        BadCase{"runs_too_many",
                {"--runs", "100000001"},
                "--runs: 100000001 is too large: the largest allowed is 100000000"},
        BadCase{"runs_beyond_32_bits",
                {"--runs", "99999999999"},
                "--runs: 99999999999 is too large: the largest allowed is 100000000"},
        BadCase{"offspring_zero",
                {"--offspring", "0"},
                "--offspring: 0 is too small: the smallest allowed is 1"},
        BadCase{"offspring_beyond_32_bits",
                {"--offspring", "2147483648"},
                "--offspring: 2147483648 is too large: the largest allowed is 2147483647"},
        BadCase{"offspring_far_below",
                {"--offspring=-0x1FFFFFFFF"},
                "--offspring: -0x1FFFFFFFF is too small: the smallest allowed is 1"},
        BadCase{"offspring_trailing_blank",
                {"--offspring", "12 "},
                "--offspring: \"12 \" is not an integer"},
        BadCase{"mutations_above_100",
                {"--mutations", "250"},
                "--mutations: 250 is too large: the largest allowed is 100"},
        BadCase{"mutations_negative",
                {"--mutations=-3"},
                "--mutations: -3 is too small: the smallest allowed is 1"},
        BadCase{"max_generations_empty",
                {"--max-generations", ""},
                "--max-generations: \"\" is not an integer"},
        BadCase{"seed_negative",
                {"--seed=-1"},
                "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        BadCase{"seed_beyond_64_bits",
                {"--seed", "18446744073709551616"},
                "--seed: \"18446744073709551616\" is not a whole number from 0 to "
                "18446744073709551615"},
        BadCase{"threads_zero",
                {"--threads", "0"},
                "--threads: 0 is too small: the smallest allowed is 1"},
        BadCase{"sweep_two_parts",
                {"--sweep-mutations", "1:5"},
                "--sweep-mutations: \"1:5\" is not FROM:TO:STEP"},
        BadCase{"sweep_four_parts",
                {"--sweep-offspring", "1:5:1:1"},
                "--sweep-offspring: \"1:5:1:1\" is not FROM:TO:STEP"},
        BadCase{"sweep_backwards",
                {"--sweep-mutations", "9:3:1"},
                "--sweep-mutations: From 9 lies above To 3"},
        BadCase{"sweep_step_zero",
                {"--sweep-offspring", "10:50:0"},
                "--sweep-offspring STEP: 0 is too small: the smallest allowed is 1"},
        BadCase{"sweep_beyond_the_range",
                {"--sweep-mutations", "50:120:10"},
                "--sweep-mutations TO: 120 is too large: the largest allowed is 100"},
        BadCase{"sweep_not_a_number",
                {"--sweep-offspring", "a:5:1"},
                "--sweep-offspring FROM: \"a\" is not an integer"},
        BadCase{"sweep_and_its_setting",
                {"--mutations", "5", "--sweep-mutations", "1:9:1"},
                "--sweep-mutations: cannot be combined with --mutations"},
        BadCase{
            "law_with_runs", {"--law", "--runs", "10"}, "--runs: cannot be combined with --law"},
        BadCase{
            "law_with_a_seed", {"--seed", "4", "--law"}, "--seed: cannot be combined with --law"},
        BadCase{"sweep_of_too_many_settings",
                {"--runs", "1", "--sweep-offspring", "1:200000:1"},
                "--sweep-offspring: 200000 settings are more than the 10000 an experiment allows"},
        BadCase{"sweep_of_too_many_runs",
                {"--runs", "100000", "--sweep-offspring", "1:2000:1"},
                "--runs: 100000 runs at each of 2000 settings are more than the 100000000 runs "
                "an experiment allows"}),
    case_name);

// A printed number agrees with the law to 12 significant digits.
void expect_printed(const std::string& text, double exact, const std::string& what) {
  // Dividing makes the tolerance relative, so a tiny chance is checked as closely as one near 1.
  // Rounding to 12 significant digits shifts a value by at most 5 parts in 10^12, which is inside
  // 1e-11. The exact value must not be zero, or the quotient would not be near 1.
  EXPECT_NEAR(std::stod(text) / exact, 1, 1e-11) << what << ": " << text;
}

// An empty field between two commas is kept, but one after a final comma is dropped, so callers
// check the number of fields before indexing.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST(LawProgram, prints_the_chances_of_reaching_the_target_at_and_by_every_generation) {
  const Outcome result =
      run_program({"--law", "--mutations", "7", "--offspring", "50", "--max-generations", "60"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "") << "no seed to tell";
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "generations,probability,cumulative");
  const ExactLaw law({.mutation_percent = 7, .offspring_count = 50, .max_generations = 60});
  for (std::int64_t g = 1; g <= 60; ++g) {
    // One row per generation after the header puts generation g at index g.
    const std::vector<std::string> fields = fields_of(lines[static_cast<std::size_t>(g)]);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], std::to_string(g));
    // A range from g to g gives the chance of reaching the target in exactly that generation,
    // while reached_by below adds up all generations to g.
    expect_printed(fields[1], law.reached_within(g, g), "probability " + std::to_string(g));
    expect_printed(fields[2], law.reached_by(g), "cumulative " + std::to_string(g));
  }
}

TEST(LawProgram, prints_one_row_per_setting_of_a_sweep_in_sweep_order_on_any_threads) {
  const std::vector<std::string> sweep = {
      "--law",  "--max-generations", "50",      "--sweep-mutations",
      "2:10:4", "--sweep-offspring", "20:60:40"};
  std::vector<std::string> one = sweep, eight = sweep;
  one.insert(one.end(), {"--threads", "1"});
  eight.insert(eight.end(), {"--threads", "8"});
  const Outcome result = run_program(one);
  EXPECT_EQ(result.status, 0);
  // The text must match byte for byte, so the thread count may change neither the order of the
  // rows nor a printed digit.
  EXPECT_EQ(run_program(eight).out, result.out);
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "mutation_percent,offspring,max_generations,reached_by_limit,"
            "expected_generations");
  std::size_t line = 1;
  for (const std::int32_t percent : {2, 6, 10}) {
    for (const std::int32_t offspring : {20, 60}) {
      const std::vector<std::string> fields = fields_of(lines[line++]);
      ASSERT_EQ(fields.size(), 5u);
      EXPECT_EQ(fields[0], std::to_string(percent));
      EXPECT_EQ(fields[1], std::to_string(offspring));
      EXPECT_EQ(fields[2], "50");
      const LawSummary law = summarise_law(
          {.mutation_percent = percent, .offspring_count = offspring, .max_generations = 50});
      // The index has already moved on, so line - 1 is the row just split; it goes into the
      // message of a failed comparison.
      expect_printed(fields[3], law.reached_share, lines[line - 1]);
      expect_printed(fields[4], law.expected_generations, lines[line - 1]);
    }
  }
}

TEST(ProgressBar, fills_in_proportion_and_tells_the_time_left_once_a_run_is_done) {
  // With no run done there is no pace to reckon from, so the time left is missing altogether.
  EXPECT_EQ(progress_line({.done = 0, .total = 2000}, 0.5),
            "[                              ]   0%  0/2000 runs");
  // 700 of 2000 is 35 percent, or 10.5 of the 30 places, and the half place is not drawn. At 700
  // runs in 1 second, the other 1300 need about 1.86 seconds, shown as 2.
  EXPECT_EQ(progress_line({.done = 700, .total = 2000}, 1.0),
            "[##########                    ]  35%  700/2000 runs, 2 s left");
  EXPECT_EQ(progress_line({.done = 2000, .total = 2000}, 3.0),
            "[##############################] 100%  2000/2000 runs, 0 s left");
}

}  // namespace
