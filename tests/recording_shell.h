#pragma once

// An application shell that records what the main window asks of it.

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/main_form_shell.h"

class RecordingShell : public IMainFormShell {
 public:
  int about_showings = 0;
  int experiments_showings = 0;
  int help_openings = 0;
  int endings = 0;
  QStringList reports;                    // what() of each reported exception
  std::function<void()> while_reporting;  // runs as a report is shown

  void show_about_box() override { ++about_showings; }
  void show_experiments() override { ++experiments_showings; }
  void show_help_file() override { ++help_openings; }
  void report_exception(std::exception_ptr error) noexcept override {
    if (while_reporting) while_reporting();
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reports << QString::fromUtf8(e.what());
    } catch (...) {
      reports << QStringLiteral("?");
    }
  }
  void end_application() override { ++endings; }
  bool is_ending() const override { return endings > 0; }
};
