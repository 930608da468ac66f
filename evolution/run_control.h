#pragma once

// The run controls of the main window: its five buttons, the speed slider and
// the timer tick. The window calls these for its controls' events; a
// ConversionError from the settings leaves them with what was done so far.
// Long work calls the window back (let_window_live), so Pause and Exit may be
// called while Run, Step or the tick computes; the window keeps the other
// controls from starting work then.

// What a slider position means for a run: above 90 Run computes the whole run
// at once (and a slider move sets 1 ms); otherwise a timer period of
// (90 - trunc(v)) x 10 ms, at least 1.
struct Speed {
  bool instant = false;
  int period_ms = 1;
};
Speed speed_from_slider(double value);

void RunButtonClick();
void StepButtonClick();
void PauseButtonClick();
void ResetButtonClick();
void ExitButtonClick();
void TrackBar1Change();
void Timer1Timer();
