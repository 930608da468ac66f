#pragma once

// The application around the two windows: it creates them, runs the event
// loop, reports errors, opens help, and ends the program.

#include <memory>

#include "shell/quit_key_filter.h"
#include "ui/main_form_shell.h"

class TAboutBox;
class TMainForm;

class VorlixApplication final : public IMainFormShell {
 public:
  VorlixApplication();
  ~VorlixApplication() override;

  // Creates the main window and then the hidden About window, shows the main
  // window and runs the event loop until the application ends. The windows
  // are destroyed in the order they were created.
  int run();

  void show_about_box() override;
  void show_help_file() override;
  void report_exception(std::exception_ptr error) noexcept override;
  void end_application() override;

 private:
  static void show_on_the_desktop();

  std::unique_ptr<TMainForm> main_form_;
  std::unique_ptr<TAboutBox> about_box_;
  QuitKeyFilter quit_key_filter_;
};
