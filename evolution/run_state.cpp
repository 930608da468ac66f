/*
 * Defines the shared run state and keeps a pointer to the installed window, which it does not own.
 */
#include "evolution/run_state.h"

#include <cassert>

RunState run_state;

namespace {
IMainView* installed_view = nullptr;
}

void install_main_view(IMainView* view) {
  installed_view = view;
}

IMainView& main_view() {
  assert(installed_view != nullptr);
  return *installed_view;
}
