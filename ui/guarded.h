#pragma once

// Event handlers run inside Qt's event delivery, which an exception must never
// unwind through. Every handler is connected through guarded(), which hands
// an escaping exception to the shell's report and lets the event loop go on.

#include <utility>

#include "ui/main_form_shell.h"

// A callable that runs handler and reports what it throws; on_failure runs
// first, to undo what must not outlive the failure.
template <class Handler, class OnFailure>
auto guarded(IMainFormShell& shell, Handler handler, OnFailure on_failure) {
  return [&shell, handler = std::move(handler), on_failure = std::move(on_failure)]() noexcept {
    try {
      handler();
    } catch (...) {
      on_failure();
      shell.report_exception(std::current_exception());
    }
  };
}

template <class Handler>
auto guarded(IMainFormShell& shell, Handler handler) {
  return guarded(shell, std::move(handler), [] {});
}
