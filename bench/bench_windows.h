#pragma once

// Real main windows for benchmarks: a shell that does nothing, the window as
// it would be without its chart, the showing of a window at full speed, and
// what every benchmark of the window starts with.

#include <QApplication>
#include <QTest>
#include <cstdint>
#include <exception>

#include "bench/offscreen.h"
#include "ui/MainUnit.h"
// The window's controls; each program that includes this header generates the
// form for itself (AUTOUIC), as it includes "ui_MainForm.h" too.
#include "ui_MainForm.h"

class SilentShell : public IMainFormShell {
 public:
  void show_about_box() override {}
  void show_experiments() override {}
  void show_help_file() override {}
  void report_exception(std::exception_ptr) noexcept override {}
  void end_application() override {}
  bool is_ending() const override { return false; }
};

// The scores go nowhere, so its chart stays as the window's creation left it.
class WindowWithoutChart : public TMainForm {
 public:
  using TMainForm::TMainForm;
  void report_score(std::int32_t, int) override {}
};

// Shows the window; false when it is never exposed.
inline bool show_window(TMainForm& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

// Shows the window with the slider at its top, where Run computes the whole
// run in one click; false when the window is never exposed.
inline bool show_at_full_speed(TMainForm& window) {
  if (!show_window(window)) return false;
  window.controls().TrackBar1->setValue(100);
  return true;
}

// What a benchmark of the window starts with: the application, offscreen
// unless told otherwise, a shell that does nothing and the main window (or
// one derived from it), not yet shown.
template <class Window = TMainForm>
struct WindowBench {
  WindowBench(int& argc, char** argv) : application(offscreen_unless_told(argc), argv) {}

  QApplication application;
  SilentShell shell;
  Window window{shell};
};
