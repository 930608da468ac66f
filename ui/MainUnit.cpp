#include "ui/MainUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <algorithm>

#include "evolution/evolution.h"
#include "ui/guarded.h"
#include "ui/language.h"
#include "ui/letter_row.h"
#include "ui/letter_tile.h"
#include "ui/main_zoom.h"
#include "ui/status_line.h"
#include "ui/status_texts.h"
#include "ui/tab_text_fit.h"
#include "ui_MainForm.h"

namespace {

QString to_qstring(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QStringView as_view(std::u16string_view text) {
  return {text.data(), static_cast<qsizetype>(text.size())};
}

void set_text(const BoundTile& bound, QStringView text) {
  if (bound.letter) bound.tile->set_part_text(*bound.letter, text);
}

void set_fill(const BoundTile& bound, Colour colour) {
  if (bound.square) bound.tile->set_part_fill(*bound.square, colour);
}

// Green alone tells a match only to those who see it as green: a matching
// tile of the result row also gets a dark frame, which shows in every
// colour vision and in greyscale.
constexpr Colour match_frame_colour = 0xFF357A22;

void mark_match(const BoundTile& bound, Colour colour) {
  if (bound.mark)
    bound.tile->set_part_outline(*bound.mark, colour == match_colour ? match_frame_colour : 0);
}

constexpr Qt::Key pause_key = Qt::Key_F7;

constexpr int tile_left_step = 25;
constexpr int target_row_y = 24;
constexpr int start_row_y = 74;
constexpr int result_row_y = 124;

}  // namespace

TMainForm::TMainForm(IMainFormShell& shell, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()), shell_(shell) {
  install_plural_forms();
  ui_->setupUi(this);
  FormCreate();
}

TMainForm::~TMainForm() {
  FormDestroy();
}

void TMainForm::FormCreate() {
  install_main_view(this);
  set_sys_menu();
  ui_->Label5->move(35, 9);
  ui_->Label6->move(35, 59);
  ui_->Label7->move(35, 108);
  select_log_tab(generations_tab);
  create_status_line();
  create_tiles();
  set_random_start();
  initialize_run();
  ui_->RunButton->setText(QStringLiteral("Run"));
  set_fonts();
  set_keys();
  connect_handlers();
  set_window_frame();
  create_view_menu();
}

void TMainForm::FormDestroy() {
  qApp->removeEventFilter(this);
  for (const auto& row : tiles_)
    for (const BoundTile& bound : row) delete bound.tile;
  tiles_ = {};
  install_main_view(nullptr);
}

void TMainForm::set_sys_menu() {
  quit_entry_ = new QAction(QStringLiteral("Quit "), this);
  quit_entry_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  about_entry_ = new QAction(QStringLiteral("About"), this);
  experiments_entry_ = new QAction(QStringLiteral("Experiments..."), this);
  experiments_entry_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // On macOS this places the entries in the application menu with their
  // texts kept; elsewhere the role does nothing.
  for (QAction* entry : {about_entry_, experiments_entry_, quit_entry_})
    entry->setMenuRole(QAction::ApplicationSpecificRole);
  connect(about_entry_, &QAction::triggered, this, guarded(shell_, [this] { AppPrefsEvent(); }));
  connect(experiments_entry_, &QAction::triggered, this,
          guarded(shell_, [this] { AppExperimentsEvent(); }));
  connect(quit_entry_, &QAction::triggered, this, guarded(shell_, [this] { AppQuitEvent(); }));

  QMenu* menu = menuBar()->addMenu(QStringLiteral("Vorlix"));
  menu->addAction(about_entry_);
  menu->addAction(experiments_entry_);
  menu->addAction(quit_entry_);
}

void TMainForm::AppPrefsEvent() {
  shell_.show_about_box();
}

void TMainForm::AppExperimentsEvent() {
  shell_.show_experiments();
}

void TMainForm::AppQuitEvent() {
  close();
}

void TMainForm::create_tiles() {
  LetterRow* target_row = create_row(QStringLiteral("TargetRow"), QStringLiteral("Target phrase"));
  LetterRow* start_row = create_row(QStringLiteral("StartRow"), QStringLiteral("Random start"));
  LetterRow* result_row =
      create_row(QStringLiteral("ResultRow"), QStringLiteral("Current fittest"));
  result_row->count_matches_of(match_colour);
  rows_ = {target_row, start_row, result_row};
  const std::array<int, 3> row_y{target_row_y, start_row_y, result_row_y};  // by TileRow
  const std::array<Colour, 3> row_colour{match_colour, start_colour, mismatch_colour};
  for (std::size_t row = 0; row < rows_.size(); ++row)
    for (int i = 0; i < phrase_length; ++i)
      tiles_[row][i] =
          create_tile(rows_[row], tile_left_step * (i + 1), row_y[row], row_colour[row]);
  for (int i = 0; i < phrase_length; ++i) {
    const BoundTile& target = bound_tile(TileRow::target, i + 1);
    target.tile->set_badge_text(QString(QChar(target_phrase[i])));
    set_text(target, QStringView(&target_phrase[i], 1));
  }
  for (LetterRow* row : rows_) row->hold_tiles();
}

// Below the client area, as the menu bar lies above it: the window grows by
// its height and keeps its fixed size.
void TMainForm::create_status_line() {
  status_line_ = new StatusLine(statusBar());
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(status_line_, 1);
}

// Created after every other control, each row lies on top of them.
LetterRow* TMainForm::create_row(const QString& object_name, const QString& accessible_name) {
  auto* row = new LetterRow(ui_->ClientArea);
  row->setObjectName(object_name);
  row->setAccessibleName(accessible_name);
  row->show();
  return row;
}

// Each tile lies on top of its left neighbour, which it overlaps by one unit.
BoundTile TMainForm::create_tile(LetterRow* row, int x, int y, Colour colour) {
  LetterTile* tile = row->add_tile(QRect(x, y, 26, 30));
  tile->apply_style(letter_tile_style());
  const BoundTile bound{tile, tile->find_bound_part(u"myrect"), tile->find_bound_part(u"MyText"),
                        tile->find_bound_part(u"MyMark")};
  Q_ASSERT(bound.square && bound.letter);
  set_fill(bound, colour);
  set_text(bound, u"");
  tile->show();
  return bound;
}

// Sizes in pixels, which a window description cannot state.
void TMainForm::set_fonts() {
  QFont log_font(QStringLiteral("Courier New"));
  log_font.setPixelSize(12);
  // Log lines need no shaping where their script does not: cheaper layouts.
  log_font.setStyleStrategy(QFont::PreferNoShaping);
  ui_->GenerationsMemo->setFont(log_font);
  ui_->OffspringMemo->setFont(log_font);

  QFont speed_font = ui_->Label8->font();
  speed_font.setPixelSize(12);
  speed_font.setBold(true);
  ui_->Label8->setFont(speed_font);
  for (QLabel* label : {ui_->Label8, ui_->Label9, ui_->Label10}) label->adjustSize();

  ui_->TabControl1->tabBar()->setStyleSheet(
      QStringLiteral("QTabBar::tab { width: 80px; height: 20px; padding: 0; }"));
  new TabTextFit(*ui_->TabControl1->tabBar());
  // The tab bar is the first stop of the window's tab order, before the
  // shown page; the arrow keys then switch the pages.
  ui_->TabControl1->tabBar()->setFocusPolicy(Qt::TabFocus);
}

// Run, Step, Pause/Continue and Reset on F5 to F8, from anywhere in the
// window: keys that typing in a field never needs, in the order of the
// buttons' columns. F10 opens the menu, as on most desktops.
void TMainForm::set_keys() {
  const std::pair<QAbstractButton*, Qt::Key> keys[] = {{ui_->RunButton, Qt::Key_F5},
                                                       {ui_->StepButton, Qt::Key_F6},
                                                       {ui_->PauseButton, pause_key},
                                                       {ui_->ResetButton, Qt::Key_F8}};
  for (const auto& [button, key] : keys) {
    button->setShortcut(key);
    button->setToolTip(tr("%1 (%2)").arg(button->accessibleDescription(),
                                         button->shortcut().toString(QKeySequence::NativeText)));
  }
  auto* menu_key = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menu_key, &QShortcut::activated, this, [this] { open_menu(); });
}

void TMainForm::open_menu() {
  QMenu* menu = menuBar()->actions().front()->menu();
  menuBar()->setActiveAction(menu->menuAction());
  if (!menu->actions().isEmpty()) menu->setActiveAction(menu->actions().front());
}

// A handler of a run control that may compute for long. When the outermost
// one returns, however it ends, the inputs held meanwhile are given back.
template <class Handler>
auto TMainForm::work_handler(Handler handler) {
  return [this, handler] {
    ++work_depth_;
    const auto give_back = qScopeGuard([this] {
      if (--work_depth_ == 0) hold_work_inputs(false);
    });
    handler();
  };
}

void TMainForm::connect_handlers() {
  connect(ui_->RunButton, &QPushButton::clicked, this,
          guarded(shell_, work_handler(RunButtonClick)));
  // A rejected Step releases the button, so that its repeats do not report
  // the same error again and again.
  connect(
      ui_->StepButton, &QPushButton::clicked, this,
      guarded(shell_, work_handler(StepButtonClick), [this] { ui_->StepButton->setDown(false); }));
  connect(ui_->PauseButton, &QPushButton::clicked, this, guarded(shell_, PauseButtonClick));
  connect(ui_->ResetButton, &QPushButton::clicked, this, guarded(shell_, ResetButtonClick));
  connect(ui_->ExitButton, &QPushButton::clicked, this, guarded(shell_, ExitButtonClick));
  connect(ui_->TrackBar1, &SpeedSlider::speed_changed, this, guarded(shell_, TrackBar1Change));
  connect(&Timer1, &PeriodTimer::tick, this, guarded(shell_, work_handler(Timer1Timer)));
  connect(&ui_->FitnessChart->save_action(), &QAction::triggered, this,
          guarded(shell_, [this] { ui_->FitnessChart->save_chart_as_png(chart_title()); }));
  connect(ui_->HelpButton, &QToolButton::clicked, this,
          guarded(shell_, [this] { shell_.show_help_file(); }));
  qApp->installEventFilter(this);
}

// A fixed window with buttons to close and minimise it, centred on the screen.
void TMainForm::set_window_frame() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  const QRect screen_area = screen()->availableGeometry();
  move(screen_area.center() - rect().center());
}

// The saved chart's title: the settings of the run it shows and how far the
// run has come. The window's runs draw from a generator seeded from the
// clock, so there is no seed to give.
QString TMainForm::chart_title() const {
  const QLocale locale;
  return tr("Letters matching at %1 % mutations, %2 offspring, limit %3\n"
            "One run, to generation %4")
      .arg(locale.toString(run_state.mutation_percent), locale.toString(run_state.offspring_count),
           locale.toString(run_state.max_generations), locale.toString(run_state.generation));
}

// Once everything is in place: the zoom takes the window as it stands for
// its 100 %.
void TMainForm::create_view_menu() {
  zoom_ = new MainZoom(*this, *ui_->ClientArea);
  zoom_->add_entries_to(*menuBar()->addMenu(tr("View")));
}

const BoundTile& TMainForm::bound_tile(TileRow row, int position) const {
  Q_ASSERT(position >= 1 && position <= phrase_length);
  return tiles_[static_cast<int>(row)][position - 1];
}

LetterTile* TMainForm::tile(TileRow row, int position) const {
  return bound_tile(row, position).tile;
}

void TMainForm::set_tile_letter(TileRow row, int position, std::u16string_view text) {
  set_text(bound_tile(row, position), as_view(text));
}

void TMainForm::set_tile_colour(TileRow row, int position, Colour colour) {
  const BoundTile& bound = bound_tile(row, position);
  set_fill(bound, colour);
  if (row == TileRow::result) mark_match(bound, colour);
}

void TMainForm::clear_generation_log() {
  ui_->GenerationsMemo->clear_lines();
}

void TMainForm::append_generation_line(std::u16string_view line) {
  ui_->GenerationsMemo->append_line(as_view(line));
}

void TMainForm::clear_offspring_log() {
  ui_->OffspringMemo->clear_lines();
}

void TMainForm::append_offspring_line(std::u16string_view line) {
  ui_->OffspringMemo->append_line(as_view(line));
}

void TMainForm::set_generation_label(std::u16string_view text) {
  ui_->Generations->setText(to_qstring(text));
}

void TMainForm::report_score(std::int32_t generation, int score) {
  ui_->FitnessChart->add_score(generation, score);
}

// Screen readers also find how the run ended beside the generation number,
// until a new run is prepared or a new start drawn.
void TMainForm::report_run(const RunReport& report) {
  status_line_->report(report);
  if (report.event == RunEvent::reached || report.event == RunEvent::at_limit)
    ui_->Generations->setAccessibleDescription(status_text(report));
  else if (report.event == RunEvent::prepared || report.event == RunEvent::new_start)
    ui_->Generations->setAccessibleDescription(QString());
}

QLineEdit* TMainForm::entry(EntryField field) const {
  const std::array<QLineEdit*, 3> entries{ui_->Mutations, ui_->MaxGen, ui_->Offspring};
  return entries[static_cast<int>(field)];
}

std::u16string TMainForm::entry_text(EntryField field) const {
  return entry(field)->text().toStdU16String();
}

void TMainForm::set_entry_text(EntryField field, std::u16string_view text) {
  // Every Step writes the fields back. A text that stays the same keeps its
  // caret, selection and undo history, and screen readers hear of no edit.
  QLineEdit* field_entry = entry(field);
  const QString new_text = to_qstring(text);
  if (field_entry->text() != new_text) field_entry->setText(new_text);
}

double TMainForm::speed_value() const {
  return ui_->TrackBar1->speed_value();
}

std::u16string TMainForm::pause_caption() const {
  return ui_->PauseButton->text().toStdU16String();
}

void TMainForm::set_pause_caption(std::u16string_view caption) {
  // A new caption takes the button's shortcut from its text, which has none.
  ui_->PauseButton->setText(to_qstring(caption));
  ui_->PauseButton->setShortcut(pause_key);
}

int TMainForm::log_tab() const {
  return ui_->TabControl1->currentIndex();
}

void TMainForm::select_log_tab(int tab) {
  ui_->TabControl1->setCurrentIndex(tab);
}

void TMainForm::set_step_auto_repeat(bool on) {
  ui_->StepButton->set_repeat_on_press(on);
}

void TMainForm::set_timer_interval(int milliseconds) {
  Timer1.set_interval(milliseconds);
}

void TMainForm::set_timer_enabled(bool on) {
  Timer1.set_enabled(on);
}

void TMainForm::close_window() {
  close();
}

bool TMainForm::handle_pending_events() {
  if (shell_.is_ending()) return false;
  if (work_depth_ > 0) hold_work_inputs(true);
  QCoreApplication::processEvents();
  return !shell_.is_ending();
}

// Disabled widgets drop the mouse and key events that reach them. A held
// input that had the focus gets it back afterwards, unless the user has put
// it elsewhere meanwhile.
void TMainForm::hold_work_inputs(bool held) {
  if (held == work_inputs_held_) return;
  work_inputs_held_ = held;
  const std::array<QWidget*, 7> inputs{ui_->RunButton, ui_->StepButton, ui_->ResetButton,
                                       ui_->Mutations, ui_->MaxGen,     ui_->Offspring,
                                       ui_->TrackBar1};
  if (held) {
    QWidget* focus = QApplication::focusWidget();
    focus_before_hold_ = std::ranges::find(inputs, focus) != inputs.end() ? focus : nullptr;
  }
  for (QWidget* input : inputs) input->setEnabled(!held);
  if (held)
    focus_during_hold_ = QApplication::focusWidget();
  else if (focus_before_hold_ && QApplication::focusWidget() == focus_during_hold_)
    focus_before_hold_->setFocus(Qt::OtherFocusReason);
}

bool TMainForm::KeyDown(quint16& key, QChar&, Qt::KeyboardModifiers) {
  if (key < 11024 || key > 11033) return false;
  key -= 9999;
  if (key == 1025) shell_.show_about_box();
  return true;
}

// Line edits and the logs claim Ctrl+E as "end of line" on some desktops;
// keeping the override from them leaves the key to the Experiments entry.
bool TMainForm::is_experiments_key(QEvent* event) const {
  const auto* key_event = static_cast<QKeyEvent*>(event);
  return experiments_entry_ != nullptr &&
         QKeySequence(key_event->keyCombination()) == experiments_entry_->shortcut();
}

// Keys reach the window before the control that has the focus, as the
// window's own key handling sees every key typed in it.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (work_inputs_held_ && watched == focus_during_hold_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
    focus_before_hold_ = nullptr;  // used where the focus went, it stays there
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  if (event->type() == QEvent::ShortcutOverride) return is_experiments_key(event);
  auto* key_event = static_cast<QKeyEvent*>(event);
  if (key_event->key() > 0xFFFF) return false;  // named keys lie far above the range

  auto key = static_cast<quint16>(key_event->key());
  QChar key_char = key_event->text().isEmpty() ? QChar() : key_event->text().front();
  bool taken = false;
  guarded(shell_, [&] { taken = KeyDown(key, key_char, key_event->modifiers()); })();
  return taken;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  shell_.end_application();
}
