// The Experiments window's resident memory for an experiment of
// 100,000,000 runs (offscreen): above the idle window at its peak, after a
// cancelled restart and after the window closes. The runs are quick ones (1
// offspring, a limit of 1), so that a hundred million end in a minute; the
// window keeps a tally per setting, whatever the runs' length.

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

#include "bench/offscreen.h"
#include "bench/process_status.h"
#include "experiment_window/ExperimentsUnit.h"

namespace {

double resident_mb() {
  return static_cast<double>(status_kib("VmRSS:")) / 1024.0;
}

double peak_mb() {
  return static_cast<double>(status_kib("VmHWM:")) / 1024.0;
}

template <class Widget>
Widget& child(const QWidget& form, const char* name) {
  auto* found = form.findChild<Widget*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("The Experiments window has no %s", name);
  return *found;
}

const char* verdict(bool met) {
  return met ? "met" : "missed";
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(offscreen_unless_told(argc), argv);
  TExperimentsForm form([](std::exception_ptr) { std::puts("an error was reported"); });
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  child<QSpinBox>(form, "Runs").setValue(100'000'000);
  child<QSpinBox>(form, "Offspring").setValue(1);
  child<QSpinBox>(form, "MaxGen").setValue(1);
  QTest::qWait(200);
  const double idle = resident_mb();

  QElapsedTimer timer;
  timer.start();
  form.StartButtonClick();
  while (form.is_running()) QTest::qWait(100);
  const double peak = peak_mb() - idle;
  std::printf(
      "100,000,000 runs in %.1f s: peak %.1f MB above the idle window's %.1f MB"
      " (goal within 100 MB): %s\n",
      static_cast<double>(timer.elapsed()) / 1000, peak, idle, verdict(peak <= 100));

  form.StartButtonClick();
  QTest::qWait(2000);
  form.CancelButtonClick();
  QTest::qWait(200);
  const double cancelled = resident_mb() - idle;
  std::printf(
      "restarted and cancelled after 2 s: %.1f MB above idle (goal: returned, within"
      " 10 MB): %s\n",
      cancelled, verdict(cancelled <= 10));

  form.close();
  QTest::qWait(200);
  const double closed = resident_mb() - idle;
  std::printf("window closed: %.1f MB above idle (goal: returned, within 10 MB): %s\n", closed,
              verdict(closed <= 10));
  return 0;
}
