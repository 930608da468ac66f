#pragma once

// Real main windows for benchmarks: a shell that does nothing, and the window
// as it would be without its chart.

#include <cstdint>
#include <exception>

#include "ui/MainUnit.h"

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
