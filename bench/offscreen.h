#pragma once

// Benchmarks of windows run offscreen unless QT_QPA_PLATFORM names a
// platform (bench/under_xvfb.sh runs them on xcb).

#include <QtGlobal>

// Makes the application offscreen unless told otherwise; returns argc, so
// that it can stand in the application's construction:
// QApplication application(offscreen_unless_told(argc), argv);
inline int& offscreen_unless_told(int& argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}
