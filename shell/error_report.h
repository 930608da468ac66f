#pragma once

// The report of an exception that left an event handler.

#include <QString>
#include <exception>
#include <optional>

// Ends an operation silently: the report shows nothing for it.
class AbortError : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// The text to show for error, or nothing for an AbortError: the innermost
// non-empty message of a nested exception, else its own message (for
// std::bad_alloc, a sentence about memory), with a full stop appended when
// its last character's code lies above that of the full stop.
std::optional<QString> error_report_text(std::exception_ptr error);

// Shows the report of error in a modal box; never throws.
void report_error(std::exception_ptr error) noexcept;
