// The program's command line, answered before any window opens: run as a
// user would start it, with no display at all.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <ostream>
#include <string>

#include "tests/case_name.h"

namespace {

// Each test starts the built program as a child process through run_vorlix, which gathers the exit
// code and both output streams into one Outcome, and then compares that with what its case
// expects. Two tables feed the parameterized tests: options that are answered without a display,
// and environments in which no display can be opened. The last test gives Qt a platform, so that
// start-up gets as far as an option nobody knows.
struct Outcome {
  int exit_code = -1;
  QString out;
  QString err;
};

// extra_environment is NAME=value; the display and Qt's platform are unset.
Outcome run_vorlix(const QStringList& arguments, const QString& extra_environment = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  // Inserted after the removals, so a caller can set one of the removed variables again. The split
  // is at the first '=' only: "A=b=c" gives the name A and the value "b=c".
  if (!extra_environment.isEmpty())
    environment.insert(extra_environment.section(u'=', 0, 0), extra_environment.section(u'=', 1));
  QProcess vorlix;
  vorlix.setProcessEnvironment(environment);
  vorlix.start(QStringLiteral(VORLIX_PROGRAM), arguments);
  // False on a timeout of 30 s and also when the program could not be started; the default Outcome
  // then has exit code -1, which no test expects.
  if (!vorlix.waitForFinished(30000)) return {};
  // A crash counts as -1 too, since exitCode() means something only after a normal exit.
  return {vorlix.exitStatus() == QProcess::NormalExit ? vorlix.exitCode() : -1,
          QString::fromLocal8Bit(vorlix.readAllStandardOutput()),
          QString::fromLocal8Bit(vorlix.readAllStandardError())};
}

struct AnswerCase {
  const char* name;
  QStringList arguments;
  QString expected_start;  // of the standard output
  // Left as {}, it is contained in any output, so only the start is checked.
  QString expected_part;   // anywhere in it
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLineAnswer, prints_on_the_standard_output_and_exits_0_without_a_display) {
  const Outcome outcome = run_vorlix(GetParam().arguments);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_TRUE(outcome.out.startsWith(GetParam().expected_start)) << outcome.out.toStdString();
  EXPECT_TRUE(outcome.out.contains(GetParam().expected_part)) << outcome.out.toStdString();
  EXPECT_EQ(outcome.err.toStdString(), "");
}

const AnswerCase answers[] = {
    {"help", {QStringLiteral("--help")}, QStringLiteral("Usage: "), QStringLiteral("--version")},
    {"short_help", {QStringLiteral("-h")}, QStringLiteral("Usage: "),
     QStringLiteral("vorlix [options]\nA teaching simulation of cumulative selection")},
    {"version", {QStringLiteral("--version")}, QStringLiteral("Vorlix 1.1.0.0\n"), {}},
    {"version_before_a_Qt_option",
     {QStringLiteral("--version"), QStringLiteral("-platform"), QStringLiteral("xcb")},
     QStringLiteral("Vorlix 1.1.0.0\n"),
     {}},
};

INSTANTIATE_TEST_SUITE_P(Options, CommandLineAnswer, ::testing::ValuesIn(answers), case_name);

struct DisplayCase {
  const char* name;
  QString environment;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.name;
}

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, prints_one_line_saying_how_to_run_it_and_exits_1) {
  const Outcome outcome = run_vorlix({}, GetParam().environment);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.out.toStdString(), "");
  EXPECT_EQ(outcome.err.toStdString(),
            "vorlix: there is no display to open; run it from a desktop session, or set DISPLAY to "
            "a running X server.\n");
}

// An empty environment leaves DISPLAY unset, while the second row sets it to a server that must
// not be running.
const DisplayCase displays[] = {
    {"none_set", {}},
    {"display_unreachable", QStringLiteral("DISPLAY=:987")},
};

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay, ::testing::ValuesIn(displays), case_name);

// Qt takes its own options once it has a display; what is left over is
// nobody's.
TEST(UnknownOption, is_refused_with_a_pointer_to_help_before_the_window_opens) {
  const Outcome outcome =
      run_vorlix({QStringLiteral("--colour")}, QStringLiteral("QT_QPA_PLATFORM=offscreen"));
  EXPECT_EQ(outcome.exit_code, 1);
  // Qt may warn first of what it found missing around it.
  EXPECT_TRUE(outcome.err.endsWith(QStringLiteral("vorlix: Unknown option 'colour'.\n"
                                                  "Try 'vorlix --help' for the options.\n")))
      << outcome.err.toStdString();
}

}  // namespace
