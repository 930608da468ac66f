#pragma once

// Where vorlix-experiment writes its rows and its help, with the reason when
// it cannot: a pipe whose reader has gone, told apart from every other
// failure, which the program reports. One thread at a time writes; the
// failure is read once the writing has ended.

#include <array>
#include <streambuf>
#include <string>
#include <string_view>

class Output {
 public:
  virtual ~Output() = default;

  // Writes all of text; returns false, once a write has failed, for it and
  // every write after it.
  virtual bool write(std::string_view text) = 0;
  // True when the reader of a pipe has closed it, known without writing.
  // Safe to call from another thread than the one that writes.
  virtual bool reader_gone() const { return false; }

  // What a failed write met: a pipe closed by its reader, or another failure
  // with the system's reason.
  bool closed_pipe() const { return closed_pipe_; }
  const std::string& reason() const { return reason_; }
  bool failed() const { return closed_pipe_ || !reason_.empty(); }

 protected:
  void fail(bool closed_pipe, std::string reason) {
    closed_pipe_ = closed_pipe;
    reason_ = std::move(reason);
  }

 private:
  bool closed_pipe_ = false;
  std::string reason_;
};

// An open file descriptor, written with write(2), without a buffer of its own.
// A closed pipe shows as closed_pipe() only when SIGPIPE is ignored, else the
// signal ends the program at once.
class DescriptorOutput : public Output {
 public:
  explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
  bool write(std::string_view text) override;
  bool reader_gone() const override;

 private:
  int descriptor_;
};

// Keeps what is written, for tests.
class TextOutput : public Output {
 public:
  bool write(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A stream buffer that writes to an Output in pieces of a few kilobytes, so
// that code written for a std::ostream writes there; the stream goes bad at
// the first failed write.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(Output& out);
  ~OutputBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool pass_on();

  Output& out_;
  std::array<char, 16384> buffer_{};
};
