/*
 * Moves text to a file descriptor, directly or through a stream buffer that collects it first. The
 * first failure is kept in the Output and stops later writes; OutputBuffer passes it to its stream
 * through overflow and sync.
 */
#include "experiment_cli/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool DescriptorOutput::write(std::string_view text) {
  if (failed()) return false;
  while (!text.empty()) {
    // One call may take only part of the text, so the loop goes on with the rest.
    const ssize_t written = ::write(descriptor_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno == EPIPE, std::strerror(errno));
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A pipe whose reader has gone reports an error to poll(2) at once; a file or
// a terminal does not.
bool DescriptorOutput::reader_gone() const {
  // POLLERR and POLLHUP are reported without being asked for, so events stays 0; the timeout of 0
  // makes the call return at once.
  pollfd watch{.fd = descriptor_, .events = 0, .revents = 0};
  return ::poll(&watch, 1, 0) == 1 && (watch.revents & (POLLERR | POLLHUP)) != 0;
}

OutputBuffer::OutputBuffer(Output& out) : out_(out) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer() {
  pass_on();
}

bool OutputBuffer::pass_on() {
  const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Emptied before the write, so text that failed is not sent again by the destructor.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return text.empty() || out_.write(text);
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!pass_on()) return traits_type::eof();
  // The character that found no room goes into the emptied buffer; eof stands for a flush without
  // one.
  if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int OutputBuffer::sync() {
  return pass_on() ? 0 : -1;
}
