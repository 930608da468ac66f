#pragma once

// A control that draws parts of itself in units of the window's 100 %
// layout, and draws them larger or smaller when the window is zoomed.

#include <QtGlobal>

class Zoomable {
 public:
  // 1 draws the control as laid out at 100 %; 2 at twice its size.
  virtual void set_zoom(qreal zoom) = 0;

 protected:
  ~Zoomable() = default;
};
