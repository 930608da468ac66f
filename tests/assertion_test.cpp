#include <gtest/gtest.h>

#include <QtGlobal>

#include "evolution/run_state.h"

// A build with assertions (Debug, as `make check` builds under the
// sanitizers) stops at a broken precondition instead of running on with it.

TEST(Assertions, stop_the_simulation_without_a_view) {
  install_main_view(nullptr);
  EXPECT_DEATH(main_view(), "installed_view != nullptr");
}

TEST(Assertions, stop_qt_code_at_a_failed_q_assert) {
  const bool precondition = false;
  EXPECT_DEATH(Q_ASSERT(precondition), "ASSERT: \"precondition\"");
}
