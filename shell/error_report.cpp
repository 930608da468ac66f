#include "shell/error_report.h"

#include <new>

#include "evolution/settings.h"
#include "shell/message_boxes.h"

namespace {

// The conversion error keeps the field's text as UTF-16, every character of
// it; what() is a C string, which ends at the first U+0000.
QString message_of(const std::exception& error) {
  if (const auto* conversion = dynamic_cast<const ConversionError*>(&error))
    return QString::fromStdU16String(conversion->message());
  return QString::fromUtf8(error.what());
}

QString innermost_message(const std::exception& error) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    const QString message = innermost_message(inner);
    if (!message.isEmpty()) return message;
  } catch (...) {
  }
  return message_of(error);
}

QString with_full_stop(QString text) {
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  return text;
}

}  // namespace

std::optional<QString> error_report_text(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AbortError&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return with_full_stop(QStringLiteral("Not enough memory to go on: the work was stopped"));
  } catch (const std::exception& exception) {
    return with_full_stop(innermost_message(exception));
  } catch (...) {
    return with_full_stop(QStringLiteral("An unexpected error occurred"));
  }
}

void report_error(std::exception_ptr error) noexcept {
  try {
    if (const auto text = error_report_text(error)) show_error_box(*text);
  } catch (...) {
    // Nothing is left to tell the user with.
  }
}
