// The main page's entry points: the page's script calls these for its
// controls' events, as the desktop window calls the run controls.

#include <exception>
#include <new>
#include <string>

#include "evolution/engine.h"
#include "evolution/run_control.h"
#include "evolution/run_state.h"
#include "evolution/settings.h"
#include "evolution/text.h"
#include "web/page/page_view.h"

extern "C" void page_show_error(const char16_t* text, int length);

namespace {
PageView page_view;

// A full stop after a message whose last character has a code above it.
std::u16string with_full_stop(std::u16string text) {
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

// Runs handler; what it throws ends it there and the page shows the message,
// as the desktop's top-level report does.
template <class Handler>
void guarded(Handler handler) {
  try {
    handler();
  } catch (const ConversionError& error) {
    const std::u16string message = with_full_stop(error.message());
    page_show_error(message.data(), static_cast<int>(message.size()));
  } catch (const std::bad_alloc&) {
    const std::u16string message = u"Not enough memory to go on: the work was stopped.";
    page_show_error(message.data(), static_cast<int>(message.size()));
  }
}
}  // namespace

extern "C" {
// What the window's creation does: a new random start and a prepared run.
void vorlix_start() {
  install_main_view(&page_view);
  guarded([] {
    set_random_start();
    initialize_run();
  });
}

void vorlix_run() { guarded(RunButtonClick); }
void vorlix_step() { guarded(StepButtonClick); }
void vorlix_pause() { guarded(PauseButtonClick); }
void vorlix_reset() { guarded(ResetButtonClick); }
void vorlix_slider() { guarded(TrackBar1Change); }
void vorlix_tick() { guarded(Timer1Timer); }

// Whether a generation ordered by a tick, a Step or a Run is being computed
// (and has handed the browser a turn).
int vorlix_computing() { return run_state.in_generation ? 1 : 0; }

void vorlix_speak() { page_view.speak(); }
}
