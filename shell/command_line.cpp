/*
 * Handles the command line in three calls that must come in this order. answer_command_line uses a
 * short-lived core application, which is gone on return, since Qt allows one application object at
 * a time. open_display then creates the QApplication, which takes Qt's own options out of the
 * arguments, so reject_unknown_options can treat what remains as the user's mistakes. While the
 * display opens, a message handler stores Qt's messages in held_messages, and they are replayed
 * once the start succeeds.
 */
#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "about/bundle_version.h"
#include "about/regtypes.h"

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("CommandLine", text);
}

// -platform, -style and Qt's other options are single-dash words.
void add_options(QCommandLineParser& parser) {
  // In the parser's default mode "-style" would be read as the one-letter options s, t, y, l and
  // e; here it is read like "--style".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      tr("A teaching simulation of cumulative selection: a random string of 28 letters and "
         "blanks evolves, generation by generation, towards a target phrase."));
  parser.addHelpOption();
  parser.addVersionOption();
}

// An empty bundle version and one that cannot be read both fall back to product_version, so
// --version has something to print.
QString version_text() {
  try {
    const QString version = bundle_version();
    return version.isEmpty() ? product_version : version;
  } catch (const std::exception&) {
    return product_version;
  }
}

void print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// Qt's messages while it opens the display: when it fails, they would only
// repeat the one line in Qt's words; when it succeeds, they go on unchanged.
struct HeldMessage {
  QtMsgType type;
  // A copy, because the context's pointer need not outlive the handler's call.
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> held_messages;
QtMessageHandler handler_before_start = nullptr;

void hold_message_while_opening(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
  // A display that cannot be opened arrives as a fatal message, after which Qt aborts as soon as
  // the handler returns. The messages held so far are dropped with the process.
  if (type != QtFatalMsg) {
    held_messages.push_back({type, QByteArray(context.category ? context.category : ""), text});
    return;
  }
  print(stderr, tr("vorlix: there is no display to open; run it from a desktop session, or set "
                   "DISPLAY to a running X server.\n"));
  // Qt is part-way through its start: leave at once, as its abort would.
  std::_Exit(1);
}

void pass_held_messages_on() {
  for (const HeldMessage& message : held_messages) {
    // File, line and function were not kept, so a handler that prints them finds none here.
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    if (handler_before_start)
      handler_before_start(message.type, context, message.text);
    else
      print(stderr, qFormatLogMessage(message.type, context, message.text) + u'\n');
  }
  held_messages.clear();
}

}  // namespace

std::optional<int> answer_command_line(int argc, char* argv[]) {
  // A core application names the program in the help and needs no display.
  const QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vorlix"));
  QCommandLineParser parser;
  add_options(parser);
  // parse only records an unknown option, where process would print an error and exit.
  parser.parse(QCoreApplication::arguments());
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
    print(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    print(stdout, product_name + u' ' + version_text() + u'\n');
    return 0;
  }
  return std::nullopt;
}

std::unique_ptr<QApplication> open_display(int& argc, char* argv[]) {
  handler_before_start = qInstallMessageHandler(hold_message_while_opening);
  auto application = std::make_unique<QApplication>(argc, argv);
  // Put back before the replay, so that a message sent meanwhile goes straight out and is not
  // added to the vector being walked.
  qInstallMessageHandler(handler_before_start);
  pass_held_messages_on();
  return application;
}

std::optional<int> reject_unknown_options(const QStringList& arguments) {
  QCommandLineParser parser;
  add_options(parser);
  // Only options can fail here: a positional argument, such as a file name, passes without an
  // error.
  if (parser.parse(arguments)) return std::nullopt;
  print(stderr, QStringLiteral("vorlix: %1\n").arg(parser.errorText()) +
                    tr("Try 'vorlix --help' for the options.\n"));
  return 1;
}
