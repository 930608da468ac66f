#pragma once

// A fresh main window for each QtTest function, shown offscreen, with a fresh
// RunState and a shell that records what the window asks of it.

#include <QtTest>
#include <memory>

#include "evolution/evolution.h"
#include "tests/recording_shell.h"
#include "ui/MainUnit.h"

class MainFormFixture {
 protected:
  // Call from init(): QVERIFY(open_form()).
  bool open_form() {
    shell = RecordingShell{};
    run_state = RunState{};
    form = std::make_unique<TMainForm>(shell);
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
  }
  // Call from cleanup().
  void close_form() { form.reset(); }

  const Ui::TMainForm& ui() const { return form->controls(); }
  // One tick of the window's timer, as if its period had passed.
  void tick() { QMetaObject::invokeMethod(&form->timer(), "tick"); }

  RecordingShell shell;
  std::unique_ptr<TMainForm> form;
};
