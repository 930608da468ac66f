#pragma once

// A fresh main window for each QtTest function, shown offscreen, with a fresh
// RunState and a shell that records what the window asks of it.

#include <QtTest>
#include <memory>

#include "evolution/evolution.h"
#include "tests/recording_shell.h"
#include "ui/MainUnit.h"
// The window's controls; each test that includes this fixture generates the
// form for itself (AUTOUIC), as it includes "ui_MainForm.h" too.
#include "ui_MainForm.h"

// A phrase as the window spells it.
inline QString to_qstring(const Phrase& phrase) {
  return QString::fromUtf16(phrase.data(), phrase_length);
}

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
  // Texts typed into the three settings fields.
  void use_settings(const QString& mutations, const QString& max_generations,
                    const QString& offspring) const {
    ui().Mutations->setText(mutations);
    ui().MaxGen->setText(max_generations);
    ui().Offspring->setText(offspring);
  }
  // One tick of the window's timer, as if its period had passed.
  void tick() { QMetaObject::invokeMethod(&form->timer(), "tick"); }

  RecordingShell shell;
  std::unique_ptr<TMainForm> form;
};
