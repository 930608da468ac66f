// Appends offspring lines to a log set up as in the main window, in batches
// as a long Step hands them over between turns of the event loop, and prints
// the resident memory that each stored line costs. With "hidden" the log
// takes the lines on a hidden tab and is shown after them.
// Usage: log_memory [lines] [lines per batch] [hidden]

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <string>

#include "bench/goals.h"
#include "bench/offscreen.h"
#include "bench/process_status.h"
#include "ui/log_edit.h"

namespace {

// An offspring line of a Step with millions of offspring: 46 characters.
QString offspring_line(int number) {
  return QStringLiteral("%1: METHINKS IT IS LIKE A VORLIX (fit=%2)")
      .arg(number, 7)
      .arg(number % 29, 2);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(offscreen_unless_told(argc), argv);
  const int lines = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
  const int batch = argc > 2 ? std::stoi(argv[2]) : 10'000;
  const bool hidden = argc > 3 && argv[3] == std::string("hidden");

  QTabWidget tabs;
  auto* log = new LogEdit;
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(12);
  log->setFont(font);
  tabs.addTab(log, QStringLiteral("Offspring"));
  tabs.addTab(new QWidget, QStringLiteral("Generations"));
  tabs.resize(365, 138);
  tabs.setCurrentIndex(hidden ? 1 : 0);
  tabs.show();
  if (!QTest::qWaitForWindowExposed(&tabs)) return 1;
  QCoreApplication::processEvents();

  const long before = status_kib("VmRSS:");
  for (int i = 1; i <= lines; ++i) {
    log->append_line(offspring_line(i));
    if (i % batch == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  tabs.setCurrentIndex(0);
  QCoreApplication::processEvents();
  const long after = status_kib("VmRSS:");

  const double per_line = (after - before) * 1024.0 / lines;
  std::printf("%d lines of %lld characters in batches of %d, appended while %s\n", lines,
              static_cast<long long>(offspring_line(lines).size()), batch,
              hidden ? "hidden" : "shown");
  std::printf("resident memory per stored line: %.0f bytes\n", per_line);
  std::printf("peak resident memory of the process: %.0f MB\n", status_kib("VmHWM:") / 1024.0);
  Goals goals;
  // 350 MB for 1,000,000 lines, whatever the number asked for.
  goals.at_most("resident memory of the stored lines, per 1,000,000 lines",
                (after - before) / 1024.0 * 1'000'000 / lines, 350, "%.0f MB");
  return goals.exit_status();
}
