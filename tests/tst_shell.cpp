// The application shell: the error report, the help document, the message
// boxes, Ctrl+Q, and the whole program from start to end.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <new>
#include <string_view>

#include "about/AboutUnit.h"
#include "evolution/evolution.h"
#include "experiment_window/ExperimentsUnit.h"
#include "shell/application.h"
#include "shell/error_report.h"
#include "shell/help.h"
#include "shell/message_boxes.h"
#include "shell/quit_key_filter.h"
#include "tests/posted_input.h"
#include "tests/scratch_working_folder.h"
#include "ui/MainUnit.h"
#include "ui_MainForm.h"

using namespace std::string_view_literals;

namespace {

// A QString of every UTF-16 unit of text, U+0000 included.
QString utf16(std::u16string_view text) {
  // The view carries its own length, so a U+0000 in the middle is copied like any other unit
  // instead of ending the text. Literals that hold one need the sv suffix for the same reason.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs check on the next modal window once it is shown, then closes it with
// its default button, so that the code that showed it goes on.
void on_next_modal(std::function<void(QWidget*)> check) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [check = std::move(check), poll] {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window can be active before it is visible, so both are asked for. Until then a copy
    // of the closure is queued for 10 ms later, which lets the code that opens the window go on.
    if (modal == nullptr || !modal->isVisible()) {
      QTimer::singleShot(10, *poll);
      return;
    }
    check(modal);
    // A message box is left through its default button, as a user would answer it; other modal
    // windows are closed. Clearing *poll afterwards breaks the cycle of a closure that holds the
    // pointer to its own storage. What runs here is the timer's copy, so it is not destroyed under
    // its own feet.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      box->defaultButton()->click();
    else
      modal->close();
    *poll = nullptr;
  };
  // The first look is queued for the event loop, so this returns at once. It must be called before
  // the statement that opens the window, because that one blocks in the window's own loop.
  QTimer::singleShot(0, *poll);
}

TMainForm* main_form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TMainForm*>(widget)) return form;
  // After run() the tests take null here as the sign that the main window was destroyed.
  return nullptr;
}

// Closes every message box shown while it lives, keeping each box's text.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder() {
    // The timer is a member, so the connection, and with it the captured this, ends with the
    // recorder. Ticks arrive inside the box's own event loop, which is why a box that blocks its
    // caller can still be read and closed.
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      texts << box->text();
      box->defaultButton()->click();
    });
    poll_.start(10);
  }
  QStringList texts;

 private:
  QTimer poll_;
};

// A shell script as a document opener.
QString write_opener(const QTemporaryDir& dir, const QString& body) {
  const QString script = dir.filePath(QStringLiteral("opener"));
  QFile file(script);
  file.open(QIODevice::WriteOnly);
  file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

// An opener that writes the number of its arguments and then each argument,
// a line each, to a file beside it.
QString write_recording_opener(const QTemporaryDir& dir) {
  return write_opener(dir, QStringLiteral("out='%1'\necho $# > \"$out\"\n"
                                          "for a; do printf '%s\\n' \"$a\" >> \"$out\"; done")
                               .arg(dir.filePath(QStringLiteral("opened"))));
}

// Settings of a run that goes on for hours unless something stops it.
void prepare_endless_instant_run(const TMainForm& form) {
  // At 100 percent mutation every letter is drawn anew, so a single child per generation gets no
  // nearer to the phrase, and the huge limit is no practical end. The slider at 100 makes the
  // whole run happen inside the click on Run.
  form.controls().Mutations->setText(QStringLiteral("100"));
  form.controls().MaxGen->setText(QStringLiteral("2147483647"));
  form.controls().Offspring->setText(QStringLiteral("1"));
  form.controls().TrackBar1->setValue(100);
}

QStringList read_lines(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as no lines. Empty parts are dropped because the text ends
  // with a line feed, which would otherwise add an empty last line.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once per row. The tests of the whole program queue their actions with a zero timer before run(),
// because run() blocks until the program ends, and compare what they gathered after it returns.
class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // The code of the last character decides: above U+002E, the full stop itself, one is added. So
  // the slash at U+002F and the question mark at U+003F get one, while the hyphen at U+002D and
  // the exclamation mark at U+0021 do not. Empty text has no last character and stays empty.
  void error_text_gets_a_full_stop_after_characters_above_it_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "bad value"
                            << "bad value.";
    QTest::newRow("digit") << "error 42"
                           << "error 42.";
    QTest::newRow("question mark") << "why?"
                                   << "why?.";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("exclamation mark") << "stop!"
                                      << "stop!";
    QTest::newRow("closing parenthesis") << "(x)"
                                         << "(x)";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("blank") << "trailing "
                           << "trailing ";
    QTest::newRow("empty") << ""
                           << "";
  }
  void error_text_gets_a_full_stop_after_characters_above_it() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    const auto error = std::make_exception_ptr(std::runtime_error(message.toStdString()));
    QCOMPARE(error_report_text(error), std::optional<QString>(shown));
  }

  void error_text_prefers_the_innermost_non_empty_message() {
    // Throwing the outer error inside the handler of the inner one makes throw_with_nested attach
    // the inner error to it. The returned pointer keeps the pair alive after both handlers have
    // ended.
    const auto nested = [](const char* outer, const char* inner) {
      try {
        try {
          throw std::runtime_error(inner);
        } catch (...) {
          std::throw_with_nested(std::runtime_error(outer));
        }
      } catch (...) {
        return std::current_exception();
      }
      return std::exception_ptr();
    };
    QCOMPARE(error_report_text(nested("outer", "inner")), std::optional<QString>("inner."));
    // The innermost message is empty here, so the next one out is used.
    QCOMPARE(error_report_text(nested("outer", "")), std::optional<QString>("outer."));
    QCOMPARE(error_report_text(std::make_exception_ptr(ConversionError(u"12 "))),
             std::optional<QString>("''12 '' is not a valid integer value."));
    // An abort yields no text at all, which a caller can tell from an empty message.
    QCOMPARE(error_report_text(std::make_exception_ptr(AbortError())), std::nullopt);
    QCOMPARE(error_report_text(std::make_exception_ptr(std::bad_alloc())),
             std::optional<QString>("Not enough memory to go on: the work was stopped."));
  }

  void app_folder_is_the_program_path_up_to_its_last_slash() {
    QCOMPARE(folder_part("/usr/lib/vorlix/vorlix"), QStringLiteral("/usr/lib/vorlix/"));
    QCOMPARE(folder_part("./vorlix"), QStringLiteral("./"));
    QCOMPARE(folder_part("vorlix"), QString());
  }

  void help_document_counts_when_something_not_a_folder_is_there() {
    QTemporaryDir dir;
    const QString file = dir.filePath("vorlix.htm");
    QFile(file).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("folder.htm");
    QFile::link(file, dir.filePath("link.htm"));
    QFile::link(dir.filePath("folder.htm"), dir.filePath("link-to-folder.htm"));
    QFile::link(dir.filePath("gone.htm"), dir.filePath("broken.htm"));

    QVERIFY(help_document_present(file));
    // Links are judged by what they lead to: a link to the document counts, a link to a folder or
    // to nothing does not.
    QVERIFY(help_document_present(dir.filePath("link.htm")));
    QVERIFY(!help_document_present(dir.filePath("folder.htm")));
    QVERIFY(!help_document_present(dir.filePath("link-to-folder.htm")));
    QVERIFY(!help_document_present(dir.filePath("broken.htm")));
    QVERIFY(!help_document_present(dir.filePath("missing.htm")));
  }

  void help_opens_a_path_with_blanks_and_shell_characters_as_one_argument() {
    const ScratchWorkingFolder working_folder;
    QTemporaryDir dir;
    set_document_opener(write_recording_opener(dir));
    // If a shell read this path, the blanks would split it, the quotes would upset any quoting
    // around it, and the semicolon, the dollar bracket or the backquotes would run commands.
    // Either touch would leave a file named pwned.
    const QString folder = dir.filePath("a b;touch pwned $(touch pwned) 'q\" `x`") + "/";
    QVERIFY(QDir().mkpath(folder));
    QFile(folder + "vorlix.htm").open(QIODevice::WriteOnly);
    app_folder = folder;

    show_help_file();

    // The opener's file is read right after the call, so this also relies on show_help_file having
    // waited for the opener to end. A count of 1 and the unchanged path show that nothing was
    // split or rewritten.
    QCOMPARE(read_lines(dir.filePath("opened")), (QStringList{"1", folder + "vorlix.htm"}));
    QVERIFY(!QFile::exists(dir.filePath("pwned")));
    QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    QCOMPARE(working_folder.entries(), QStringList());
  }

  void missing_help_is_told_in_the_information_dialog() {
    QTemporaryDir dir;
    set_document_opener(write_recording_opener(dir));
    app_folder = dir.path() + "/";
    // A folder in the document's place does not count as the document, so the help is treated as
    // missing although the name exists.
    QDir(dir.path()).mkdir("vorlix.htm");
    QString text, title;
    // The starting values differ from the expected ones, so the comparisons below fail if the box
    // never appears.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool centred = false;
    on_next_modal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->buttons().size();
      // One pixel of distance is allowed, because halving an odd width or height rounds.
      centred =
          (box->frameGeometry().center() - box->screen()->geometry().center()).manhattanLength() <=
          1;
      QCOMPARE(box->escapeButton(), box->defaultButton());
    });

    show_help_file();

    QCOMPARE(text, "Can't Find Help File\r\n" + dir.path() + "/vorlix.htm");
    QCOMPARE(title, QStringLiteral("Information"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, 1);
    QVERIFY(centred);
    QVERIFY(!QFile::exists(dir.filePath("opened")));
  }

  void help_tells_when_the_opener_is_missing_or_fails_data() {
    QTest::addColumn<QString>("opener");  // a script body, or a path for a missing one
    QTest::addColumn<bool>("told");
    QTest::newRow("opener succeeds") << "exit 0" << false;
    QTest::newRow("opener fails") << "exit 4" << true;
    // The script kills itself, so it ends by a signal and not with an exit code.
    QTest::newRow("opener crashes") << "kill -SEGV $$" << true;
    QTest::newRow("no opener") << "/nonexistent/xdg-open" << true;
  }
  void help_tells_when_the_opener_is_missing_or_fails() {
    QFETCH(QString, opener);
    QFETCH(bool, told);
    QTemporaryDir dir;
    // A leading slash marks a path to use as it stands; anything else is a script body. No body in
    // the table starts with a slash, so the two cannot be confused.
    set_document_opener(opener.startsWith(u'/') ? opener : write_opener(dir, opener));
    app_folder = dir.path() + "/";
    QFile(dir.filePath("vorlix.htm")).open(QIODevice::WriteOnly);
    MessageBoxRecorder boxes;

    show_help_file();

    const QStringList expected = {"Can't Open Help File\r\n" + dir.path() + "/vorlix.htm"};
    QCOMPARE(boxes.texts, told ? expected : QStringList());
  }

  void error_box_shows_control_characters_as_their_pictures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A control character up to U+001F is shown as U+2400 plus its code: the tab, 9, becomes
    // U+2409 and the line feed, 10, becomes U+240A. Delete, U+007F, lies outside that range and
    // has its own picture at U+2421.
    QTest::newRow("null") << utf16(u"1\u00002"sv) << utf16(u"1\u24002");
    QTest::newRow("tab and line feed") << utf16(u"a\tb\nc") << utf16(u"a\u2409b\u240Ac");
    QTest::newRow("unit separator and delete") << utf16(u"\u001F\u007F") << utf16(u"\u241F\u2421");
    // The neighbours of the replaced characters stay as they are: the blank, U+0020, follows
    // U+001F, and U+0080 follows delete. A picture already in the text is kept too.
    QTest::newRow("blank, letters and pictures kept")
        << utf16(u" \u00E9\u2400\u0080") << utf16(u" \u00E9\u2400\u0080");
  }
  void error_box_shows_control_characters_as_their_pictures() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MessageBoxRecorder boxes;
    show_error_box(text);
    QCOMPARE(boxes.texts, QStringList{shown});
  }

  void message_boxes_show_markup_as_typed() {
    Qt::TextFormat error_format = Qt::RichText, information_format = Qt::RichText;
    on_next_modal(
        [&](QWidget* modal) { error_format = qobject_cast<QMessageBox*>(modal)->textFormat(); });
    show_error_box("''<img src=x>'' is not a valid integer value.");
    on_next_modal([&](QWidget* modal) {
      information_format = qobject_cast<QMessageBox*>(modal)->textFormat();
    });
    mymessage("Can't Find Help File", "/tmp/<b>help</b>/vorlix.htm");
    QCOMPARE(error_format, Qt::PlainText);
    QCOMPARE(information_format, Qt::PlainText);
  }

  void ctrl_q_alone_quits_from_any_window_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("quits");
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << true;
    // Ctrl has to be held without another modifier; a test of the Ctrl bit alone would let this
    // row quit.
    QTest::newRow("ctrl shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("alone") << int(Qt::NoModifier) << false;
  }
  void ctrl_q_alone_quits_from_any_window() {
    QFETCH(int, modifiers);
    QFETCH(bool, quits);
    int quit_requests = 0;
    QuitKeyFilter filter([&] { ++quit_requests; });
    // Installed on the application, the filter sees the events of every widget in it, so one
    // filter serves both the line edit and the modal dialog below.
    qApp->installEventFilter(&filter);
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Q, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(quit_requests, quits ? 1 : 0);

    QDialog modal;
    on_next_modal([&](QWidget* shown) {
      QTest::keyClick(shown, Qt::Key_Q, Qt::KeyboardModifiers(modifiers));
    });
    modal.exec();
    // The count goes on from the first key press, hence 2 after both windows.
    QCOMPARE(quit_requests, quits ? 2 : 0);
    qApp->removeEventFilter(&filter);
  }

  void program_reports_a_rejected_setting_goes_on_and_ends_on_quit() {
    QPointer<TMainForm> form;
    QString report, title;
    QMessageBox::Icon icon = QMessageBox::Information;
    QTimer::singleShot(0, [&] {
      form = main_form();
      QVERIFY(form);
      form->controls().Offspring->setText("abc");
      // This has to come before the click, because the click on Run does not return until the
      // report box has closed.
      on_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        report = box->text();
        title = box->windowTitle();
        icon = box->icon();
      });
      QTest::mouseClick(form->controls().RunButton, Qt::LeftButton);
      // The rejected value must leave the program usable: with a valid number in the field, a Step
      // reaches generation 1.
      form->controls().Offspring->setText("10");
      QTest::mouseClick(form->controls().StepButton, Qt::LeftButton);
      QCOMPARE(form->controls().Generations->text(), QStringLiteral("1"));
      form->quit_entry()->trigger();
    });

    VorlixApplication application;
    QCOMPARE(application.run(), 0);

    QCOMPARE(report, QStringLiteral("''abc'' is not a valid integer value."));
    QVERIFY(title.isEmpty());
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(form.isNull());
    QCOMPARE(app_folder, QCoreApplication::applicationDirPath() + "/");
  }

  void program_names_its_desktop_entry_and_shows_its_icon() {
    QString desktop_name;
    bool has_icon = false;
    QTimer::singleShot(0, [&] {
      desktop_name = QGuiApplication::desktopFileName();
      has_icon = !main_form()->windowIcon().pixmap(32).isNull();
      main_form()->quit_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QCOMPARE(desktop_name, QStringLiteral("vorlix"));  // resources/vorlix.desktop
    QVERIFY(has_icon);
  }

  void rejected_field_is_reported_with_every_character() {
    QString report;
    QTimer::singleShot(0, [&] {
      TMainForm* form = main_form();
      form->controls().Offspring->setText(utf16(u"1\u00002"sv));
      on_next_modal([&](QWidget* modal) { report = qobject_cast<QMessageBox*>(modal)->text(); });
      QTest::mouseClick(form->controls().RunButton, Qt::LeftButton);
      form->quit_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QCOMPARE(report, utf16(u"''1\u24002'' is not a valid integer value."));
  }

  void about_window_belongs_to_the_main_window_and_comes_back_when_minimised() {
    bool owned = false, transient = false, restored = false;
    QTimer::singleShot(0, [&] {
      on_next_modal([&](QWidget* about) {
        TMainForm* form = main_form();
        owned = about->parentWidget() == form;
        // A window manager goes by the transient parent of the window handles to keep a window
        // with its owner, so it is checked apart from the widget parent.
        transient = about->windowHandle()->transientParent() == form->windowHandle();
        about->setWindowState(Qt::WindowMinimized);  // as a window manager does
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(form, &activation);
        restored = !about->isMinimized();
      });
      main_form()->about_entry()->trigger();
      main_form()->quit_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QVERIFY(owned);
    QVERIFY(transient);
    QVERIFY(restored);
  }

  void program_opens_the_experiments_with_the_main_windows_settings_and_quits_during_one() {
    QPointer<TExperimentsForm> experiments;
    bool shown = false, running = false;
    RunSettings prefilled, refilled;
    QString generation;
    QTimer::singleShot(0, [&] {
      TMainForm* form = main_form();
      // These texts test how odd input is carried over: the empty field becomes 5 percent, 0
      // generations becomes 1, and 0x20 is read as hexadecimal, 32.
      form->controls().Mutations->setText("");
      form->controls().MaxGen->setText("0");
      form->controls().Offspring->setText("0x20");
      form->experiments_entry()->trigger();
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TExperimentsForm*>(widget)) experiments = found;
      QVERIFY(experiments);
      shown = experiments->isVisible();
      const auto field = [&](const char* name) {
        auto* found = experiments->findChild<QSpinBox*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("The Experiments window has no %s", name);
        return found;
      };
      const auto settings = [&] {
        return RunSettings{field("Mutations")->value(), field("Offspring")->value(),
                           field("MaxGen")->value()};
      };
      prefilled = settings();

      // A long experiment leaves the main window usable and keeps its settings.
      field("Offspring")->setValue(2147483647);
      auto* start = experiments->findChild<QPushButton*>(QStringLiteral("StartButton"));
      QVERIFY(start != nullptr);
      QTest::mouseClick(start, Qt::LeftButton);
      running = experiments->is_running();
      form->controls().Offspring->setText("7");
      QTest::mouseClick(form->controls().StepButton, Qt::LeftButton);
      generation = form->controls().Generations->text();
      // Opening the window again must not overwrite its settings: the main window now says 7, and
      // the field has to keep 2147483647.
      form->experiments_entry()->trigger();
      refilled = settings();
      form->quit_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QVERIFY(shown);
    QCOMPARE(prefilled,
             (RunSettings{.mutation_percent = 5, .offspring_count = 32, .max_generations = 1}));
    QVERIFY(running);
    QCOMPARE(generation, QStringLiteral("1"));
    QCOMPARE(refilled.offspring_count, 2147483647);
    QVERIFY(experiments.isNull());
  }

  void every_way_to_end_ends_the_program_in_the_middle_of_long_work_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit button") << "exit";
    QTest::newRow("Quit entry") << "quit";
    QTest::newRow("Ctrl+Q") << "ctrl q";
    QTest::newRow("title bar close button") << "close";
    QTest::newRow("Ctrl+Q in the About window") << "about";
  }
  void every_way_to_end_ends_the_program_in_the_middle_of_long_work() {
    QFETCH(QString, way);
    // Turns true when the click on Run returns, which shows that the long run gave up its work and
    // went back to its caller before the program ended.
    bool click_returned = false;
    QTimer::singleShot(0, [&] {
      TMainForm* form = main_form();
      prepare_endless_instant_run(*form);
      // The input is posted before the click on Run, since that click returns when the run is
      // over. It waits in the queue until the run handles events while it works.
      if (way == "exit") post_click(form->controls().ExitButton);
      if (way == "quit") post_call([form] { form->quit_entry()->trigger(); });
      if (way == "ctrl q")
        post_key(form->controls().GenerationsMemo, Qt::Key_Q, Qt::ControlModifier);
      if (way == "close") QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
      if (way == "about") {
        on_next_modal(
            [](QWidget* about) { QTest::keyClick(about, Qt::Key_Q, Qt::ControlModifier); });
        post_call([form] { form->about_entry()->trigger(); });
      }
      QTest::mouseClick(form->controls().RunButton, Qt::LeftButton);
      click_returned = true;
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QVERIFY(click_returned);
    QVERIFY(main_form() == nullptr);
    // run_state outlives the window, so it can be read after run(). A generation above 0 shows
    // that the run had begun, and one below the limit that it was cut short.
    QVERIFY(run_state.generation > 0);
    QVERIFY(run_state.generation < 2147483647);
    QVERIFY(run_state.stop_requested);
    QVERIFY(!run_state.is_running);
  }

  void long_work_waits_while_the_about_window_is_open() {
    std::int32_t at_opening = -1, at_closing = -1;
    QTimer::singleShot(0, [&] {
      TMainForm* form = main_form();
      prepare_endless_instant_run(*form);
      form->controls().MaxGen->setText(QStringLiteral("300000"));
      on_next_modal([&](QWidget*) {
        at_opening = run_state.generation;
        // The wait handles events, so a run able to continue behind the window would have the
        // chance to move the generation on.
        QTest::qWait(100);
        at_closing = run_state.generation;
      });
      post_call([form] { form->about_entry()->trigger(); });
      // The click covers the whole run, the time behind the About window included, so the quit
      // entry is triggered after generation 300000.
      QTest::mouseClick(form->controls().RunButton, Qt::LeftButton);
      form->quit_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QVERIFY(at_opening > 0);
    QCOMPARE(at_closing, at_opening);
    QVERIFY(run_state.run_finished);
    QCOMPARE(run_state.generation, 300000);
  }

  void ctrl_q_in_the_modal_about_window_ends_the_program() {
    QPointer<TAboutBox> about;
    bool about_shown = false;
    QTimer::singleShot(0, [&] {
      on_next_modal([&](QWidget* modal) {
        about = qobject_cast<TAboutBox*>(modal);
        about_shown = about != nullptr;
        // No other step here ends the program, so run() returning is itself the proof that the key
        // worked in the modal window.
        QTest::keyClick(modal, Qt::Key_Q, Qt::ControlModifier);
      });
      main_form()->about_entry()->trigger();
    });
    VorlixApplication application;
    QCOMPARE(application.run(), 0);
    QVERIFY(about_shown);
    QVERIFY(about.isNull());
    QVERIFY(main_form() == nullptr);
  }
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
