#pragma once

// The main window: three rows of letter tiles, the settings fields, the
// generation label, the two logs, the speed slider and the buttons. It shows
// the simulation through IMainView and forwards its events to the run
// controls; it decides nothing itself.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "evolution/IMainView.h"
#include "ui/main_form_shell.h"
#include "ui/period_timer.h"

namespace Ui {
class TMainForm;
}
class LetterRow;
class MainZoom;
class LetterTile;
class StatusLine;
struct StylePart;
class QAction;
class QLineEdit;

// A tile with the two parts of its style that the window changes, found by
// their binding names when the tile is styled.
struct BoundTile {
  LetterTile* tile = nullptr;
  StylePart* square = nullptr;  // bound "myrect"
  StylePart* letter = nullptr;  // bound "MyText"
  StylePart* mark = nullptr;    // bound "MyMark"
};

class TMainForm : public QMainWindow, public IMainView {
  Q_OBJECT

 public:
  // Creates the window (FormCreate): menu, tiles, a random start and a
  // prepared run. The simulation reports to it from then on.
  explicit TMainForm(IMainFormShell& shell, QWidget* parent = nullptr);
  ~TMainForm() override;

  void set_tile_letter(TileRow row, int position, std::u16string_view text) override;
  void set_tile_colour(TileRow row, int position, Colour colour) override;
  void clear_generation_log() override;
  void append_generation_line(std::u16string_view line) override;
  void clear_offspring_log() override;
  void append_offspring_line(std::u16string_view line) override;
  void set_generation_label(std::u16string_view text) override;
  void report_score(std::int32_t generation, int score) override;
  void report_run(const RunReport& report) override;
  std::u16string entry_text(EntryField field) const override;
  void set_entry_text(EntryField field, std::u16string_view text) override;
  double speed_value() const override;
  std::u16string pause_caption() const override;
  void set_pause_caption(std::u16string_view caption) override;
  int log_tab() const override;
  void select_log_tab(int tab) override;
  void set_step_auto_repeat(bool on) override;
  void set_timer_interval(int milliseconds) override;
  void set_timer_enabled(bool on) override;
  void close_window() override;
  // Handles the pending events and repaints. While a run control's handler
  // computes, Run, Step, Reset, the three fields and the slider are held from
  // the first call on until that handler returns: what is typed or clicked on
  // them meanwhile is dropped, never carried out later.
  bool handle_pending_events() override;

  // The window's own key handling: codes 11024 to 11033 become the code
  // minus 9999 and go no further; 11024 opens the About window. Returns true
  // when the key was taken.
  bool KeyDown(quint16& key, QChar& key_char, Qt::KeyboardModifiers shift);

  // The application menu: "About", "Experiments..." on Ctrl+E, then "Quit "
  // on Ctrl+O.
  void set_sys_menu();
  void AppPrefsEvent();
  void AppExperimentsEvent();
  void AppQuitEvent();

  LetterTile* tile(TileRow row, int position) const;
  LetterRow* tile_row(TileRow row) const { return rows_[static_cast<int>(row)]; }
  // The window's controls, for tests; reaching into them takes
  // "ui_MainForm.h", which a target with AUTOUIC generates for itself.
  const Ui::TMainForm& controls() const { return *ui_; }
  StatusLine& status_line() const { return *status_line_; }
  MainZoom& zoom() const { return *zoom_; }
  PeriodTimer& timer() { return Timer1; }
  QAction* about_entry() const { return about_entry_; }
  QAction* experiments_entry() const { return experiments_entry_; }
  QAction* quit_entry() const { return quit_entry_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void set_window_frame();
  void create_view_menu();
  QString chart_title() const;
  void set_fonts();
  void set_keys();
  void open_menu();
  void create_tiles();
  void create_status_line();
  void connect_handlers();
  LetterRow* create_row(const QString& object_name, const QString& accessible_name);
  BoundTile create_tile(LetterRow* row, int x, int y, Colour colour);
  bool is_experiments_key(QEvent* event) const;
  const BoundTile& bound_tile(TileRow row, int position) const;
  QLineEdit* entry(EntryField field) const;
  template <class Handler>
  auto work_handler(Handler handler);
  void hold_work_inputs(bool held);

  std::unique_ptr<Ui::TMainForm> ui_;
  IMainFormShell& shell_;
  PeriodTimer Timer1;
  std::array<std::array<BoundTile, 28>, 3> tiles_{};  // by TileRow, then position - 1
  std::array<LetterRow*, 3> rows_{};                  // by TileRow; each holds its row's tiles
  StatusLine* status_line_ = nullptr;
  MainZoom* zoom_ = nullptr;
  QAction* about_entry_ = nullptr;
  QAction* experiments_entry_ = nullptr;
  QAction* quit_entry_ = nullptr;
  int work_depth_ = 0;  // run control handlers on the stack
  bool work_inputs_held_ = false;
  // The held input that had the focus, and where Qt moved the focus from it;
  // the focus goes back when the inputs are released, unless it was used there.
  QPointer<QWidget> focus_before_hold_;
  QPointer<QWidget> focus_during_hold_;
};
