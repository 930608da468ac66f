// The peak resident memory of the program for one Step of 10,000,000
// offspring through the real main window (offscreen), the Offspring log in
// view: it lists the first 1,000,000 and one line for the rest.
// Usage: step_memory [offspring]

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

#include "bench/bench_windows.h"
#include "bench/goals.h"
#include "bench/process_status.h"
#include "evolution/evolution.h"
#include "ui/MainUnit.h"
#include "ui_MainForm.h"

namespace {

// A field of /proc/self/status such as "VmHWM:", in MB.
double status_mb(const QByteArray& field) {
  return static_cast<double>(status_kib(field)) / 1024.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  WindowBench bench(argc, argv);
  TMainForm& window = bench.window;
  const QString offspring = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("10000000");
  if (!show_window(window)) return 1;
  window.select_log_tab(offspring_tab);
  window.controls().Offspring->setText(offspring);
  QCoreApplication::processEvents();
  const double at_start = status_mb("VmRSS:");

  QTest::mouseClick(window.controls().StepButton, Qt::LeftButton);
  QCoreApplication::processEvents();

  const double peak = status_mb("VmHWM:");
  const QTextDocument& log = *window.controls().OffspringMemo->document();
  std::printf("Step of %s offspring: %d log lines, the last \"%s\"\n", qPrintable(offspring),
              log.blockCount(), qPrintable(log.lastBlock().text()));
  std::printf("resident at the start: %.0f MB\n", at_start);
  Goals goals;
  goals.at_most("peak resident memory of the program for that Step", peak, 400, "%.0f MB");
  return goals.exit_status();
}
