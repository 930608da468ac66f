#include "ui/main_zoom.h"

#include <QEvent>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ui/zoom_steps.h"

MainZoom::MainZoom(QMainWindow& window, QWidget& client_area)
    : QObject(&window),
      window_(window),
      stage_(stage_for(window, client_area)),
      layout_(window, client_area),
      size_at_100_(window.size()) {
  zoom_in_.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoom_out_.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  actual_size_.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  full_screen_.setShortcut(QKeySequence(Qt::Key_F11));
  full_screen_.setCheckable(true);
  connect(&zoom_in_, &QAction::triggered, this, &MainZoom::zoom_in);
  connect(&zoom_out_, &QAction::triggered, this, &MainZoom::zoom_out);
  connect(&actual_size_, &QAction::triggered, this, &MainZoom::actual_size);
  connect(&full_screen_, &QAction::toggled, this, &MainZoom::set_full_screen);
  window.installEventFilter(this);
  zoom_out_.setEnabled(false);
}

// The client area keeps its fixed size; around it, the stage fills what the
// window has beyond it, which is nothing until the window is full screen.
QWidget& MainZoom::stage_for(QMainWindow& window, QWidget& client_area) {
  auto* stage = new QWidget;
  stage->setObjectName(QStringLiteral("Stage"));
  auto* centring = new QGridLayout(stage);
  centring->setContentsMargins(0, 0, 0, 0);
  QWidget* taken = window.takeCentralWidget();
  Q_ASSERT(taken == &client_area);
  centring->addWidget(taken, 0, 0, Qt::AlignCenter);
  window.setCentralWidget(stage);
  return *stage;
}

void MainZoom::add_entries_to(QMenu& menu) {
  menu.addAction(&zoom_in_);
  menu.addAction(&zoom_out_);
  menu.addAction(&actual_size_);
  menu.addSeparator();
  menu.addAction(&full_screen_);
}

void MainZoom::zoom_in() {
  chosen_step_ = next_zoom_step(static_cast<int>(std::lround(zoom() * 100)));
  fit();
}

void MainZoom::zoom_out() {
  chosen_step_ = previous_zoom_step(static_cast<int>(std::lround(zoom() * 100)));
  fit();
}

void MainZoom::actual_size() {
  chosen_step_ = zoom_steps.front();
  fit();
}

// A window of fixed size cannot fill the screen: it takes any size while it
// is full screen, and its fixed size again after.
void MainZoom::set_full_screen(bool on) {
  full_screen_.setChecked(on);
  if (on) {
    window_.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.showFullScreen();
  } else {
    window_.showNormal();
    window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  fit();
}

// The window grows with its content, its frame does not. In full screen the
// window has no frame and the whole screen.
double MainZoom::fitting() const {
  const QScreen* screen = window_.screen();
  if (screen == nullptr) return 1;
  if (window_.isFullScreen()) return fitting_zoom(size_at_100_, QSize(), screen->geometry().size());
  const QSize frame = window_.frameGeometry().size() - window_.size();
  return fitting_zoom(size_at_100_, frame, screen->availableGeometry().size());
}

void MainZoom::fit() {
  const double room = fitting();
  const double zoom = std::min(chosen_step_ / 100.0, room);
  if (zoom != layout_.zoom()) {
    const QMargins frame(window_.geometry().left() - window_.frameGeometry().left(),
                         window_.geometry().top() - window_.frameGeometry().top(),
                         window_.frameGeometry().right() - window_.geometry().right(),
                         window_.frameGeometry().bottom() - window_.geometry().bottom());
    const QPoint centre = window_.frameGeometry().center();
    layout_.apply(zoom);
    if (!window_.isFullScreen()) {
      window_.adjustSize();
      QRect zoomed = window_.geometry().marginsAdded(frame);
      zoomed.moveCenter(centre);
      keep_on_screen(zoomed);
    }
  }
  const int percent = static_cast<int>(std::lround(zoom * 100));
  zoom_in_.setEnabled(next_zoom_step(percent) > percent && next_zoom_step(percent) <= room * 100);
  zoom_out_.setEnabled(percent > zoom_steps.front());
}

// The window grows and shrinks about its centre; where that would leave the
// screen's available area, it moves back into it.
void MainZoom::keep_on_screen(QRect frame) {
  const QScreen* screen = window_.screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
  frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
  window_.move(frame.topLeft());
}

void MainZoom::follow_screen() {
  if (following_screen_ || window_.windowHandle() == nullptr) return;
  following_screen_ = true;
  connect(window_.windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
    if (screen) connect(screen, &QScreen::availableGeometryChanged, this, &MainZoom::fit);
    fit();
  });
  if (window_.screen())
    connect(window_.screen(), &QScreen::availableGeometryChanged, this, &MainZoom::fit);
}

// Once shown, the window knows its screen and its frame.
bool MainZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Show) {
    follow_screen();
    fit();
  }
  if (watched == &window_ && event->type() == QEvent::WindowStateChange)
    full_screen_.setChecked(window_.isFullScreen());
  return false;
}
