#pragma once

// The zoom of the main window: the View menu's Zoom In, Zoom Out, Actual
// Size and Full Screen. The whole window scales as one picture in steps from
// 100 % to 300 %, never beyond what fits the screen: the screen's available
// area, or in full screen the whole screen, where the scaled window stands
// centred on a plain background. Where even 100 % does not fit, the largest
// zoom that fits is used.

#include <QAction>
#include <QObject>

#include "ui/zoomed_layout.h"

class QMainWindow;
class QMenu;

class MainZoom : public QObject {
  Q_OBJECT

 public:
  // Records window's layout, with client_area as the window's central
  // widget of fixed size, as its 100 %.
  MainZoom(QMainWindow& window, QWidget& client_area);

  // Adds the four entries to menu.
  void add_entries_to(QMenu& menu);

  // The step chosen, in percent; the zoom in force may be smaller where
  // that does not fit.
  int chosen_step() const { return chosen_step_; }
  qreal zoom() const { return layout_.zoom(); }

  void zoom_in();
  void zoom_out();
  void actual_size();
  void set_full_screen(bool on);
  // Applies the chosen step, or the largest zoom that fits the screen now.
  void fit();

  QAction& zoom_in_entry() { return zoom_in_; }
  QAction& zoom_out_entry() { return zoom_out_; }
  QAction& actual_size_entry() { return actual_size_; }
  QAction& full_screen_entry() { return full_screen_; }
  ZoomedLayout& layout() { return layout_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static QWidget& stage_for(QMainWindow& window, QWidget& client_area);
  double fitting() const;
  void keep_on_screen(QRect frame);
  void follow_screen();

  QMainWindow& window_;
  QWidget& stage_;  // the central widget; centres the client area in full screen
  ZoomedLayout layout_;
  QSize size_at_100_;
  int chosen_step_ = 100;
  QAction zoom_in_{tr("Zoom In")};
  QAction zoom_out_{tr("Zoom Out")};
  QAction actual_size_{tr("Actual Size")};
  QAction full_screen_{tr("Full Screen")};
  bool following_screen_ = false;
};
