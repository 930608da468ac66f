#pragma once

// The application around the main, About and Experiments windows: it creates
// them, runs the event loop, reports errors, opens help, and ends the program.

#include <QPointer>
#include <memory>

#include "shell/focus_ring.h"
#include "shell/modal_keeper.h"
#include "shell/quit_key_filter.h"
#include "ui/main_form_shell.h"

class TAboutBox;
class TExperimentsForm;
class TMainForm;

class VorlixApplication final : public IMainFormShell {
 public:
  VorlixApplication();
  ~VorlixApplication() override;

  // Creates the main window and then the hidden About window, owned by the
  // main window, shows the main window and runs the event loop until the
  // application ends. Then it destroys the Experiments window, if it was ever
  // shown, and the main window, which destroys the About window after its
  // FormDestroy.
  int run();

  void show_about_box() override;
  void show_experiments() override;
  void show_help_file() override;
  void report_exception(std::exception_ptr error) noexcept override;
  void end_application() override;
  bool is_ending() const override { return ending_; }

 private:
  static void show_on_the_desktop();

  std::unique_ptr<TMainForm> main_form_;
  QPointer<TAboutBox> about_box_;                       // a child of the main window
  std::unique_ptr<TExperimentsForm> experiments_form_;  // created when first shown
  QuitKeyFilter quit_key_filter_;
  ModalKeeper modal_keeper_;
  FocusRing focus_ring_;
  bool ending_ = false;
};
