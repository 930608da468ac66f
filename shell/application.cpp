#include "shell/application.h"

#include <QApplication>
#include <QIcon>

#include "about/AboutUnit.h"
#include "about/regtypes.h"
#include "experiment/plan.h"
#include "experiment_window/ExperimentsUnit.h"
#include "shell/error_report.h"
#include "shell/help.h"
#include "ui/MainUnit.h"

namespace {
// The program's full path as the system reports it, so that a program started
// through PATH or a link still finds the files beside it.
QString program_path() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QCoreApplication::arguments().value(0) : path;
}
}  // namespace

VorlixApplication::VorlixApplication() : quit_key_filter_([this] { end_application(); }) {}

VorlixApplication::~VorlixApplication() {
  experiments_form_.reset();
  main_form_.reset();
}

int VorlixApplication::run() {
  show_on_the_desktop();
  main_form_ = std::make_unique<TMainForm>(*this);
  // Owned by the main window, the About window is its transient: window
  // managers minimise and restore the two together. The main window destroys
  // it after its own FormDestroy.
  about_box_ = new TAboutBox(main_form_.get());
  app_folder = folder_part(program_path());
  qApp->installEventFilter(&quit_key_filter_);
  qApp->installEventFilter(&modal_keeper_);
  main_form_->show();
  const int result = QApplication::exec();
  qApp->removeEventFilter(&modal_keeper_);
  qApp->removeEventFilter(&quit_key_filter_);
  experiments_form_.reset();
  main_form_.reset();
  return result;
}

// The desktop matches the windows to the installed entry vorlix.desktop and
// shows the program's icon in its task bar.
void VorlixApplication::show_on_the_desktop() {
  QGuiApplication::setDesktopFileName(QStringLiteral("vorlix"));
  // The name in the title of every window and message box.
  QGuiApplication::setApplicationDisplayName(product_name);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vorlix.svg")));
}

void VorlixApplication::show_about_box() {
  about_box_->exec();
}

void VorlixApplication::show_experiments() {
  if (!experiments_form_) {
    experiments_form_ = std::make_unique<TExperimentsForm>(
        [this](std::exception_ptr error) { report_exception(error); });
    experiments_form_->place_beside(*main_form_);
  }
  experiments_form_->prefill_settings(settings_from_field_texts(
      main_form_->entry_text(EntryField::Mutations), main_form_->entry_text(EntryField::MaxGen),
      main_form_->entry_text(EntryField::Offspring)));
  experiments_form_->show();
  experiments_form_->raise();
  experiments_form_->activateWindow();
}

void VorlixApplication::show_help_file() {
  ::show_help_file();
}

void VorlixApplication::report_exception(std::exception_ptr error) noexcept {
  report_error(error);
}

// Leaves every running event loop, a modal window's included, so that run()
// returns and destroys the windows once every handler has returned. Work in
// progress learns of it through is_ending and stops.
void VorlixApplication::end_application() {
  ending_ = true;
  QCoreApplication::exit(0);
}
