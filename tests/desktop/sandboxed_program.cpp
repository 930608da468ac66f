/*
 * Runs a program in a child process with its own view of the file system and follows it through a
 * pipe and its exit status. Between fork and exec the child builds the sandbox and sets the
 * environment, while the parent keeps the pipe's read end. From then on the caller polls:
 * read_output takes in and scans whole lines, and ending collects the child's status once and
 * keeps it for later calls. The output must be read regularly, since a full pipe blocks the
 * program.
 */
#include "tests/desktop/sandboxed_program.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace {

const char* const report_markers[] = {
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",  "AddressSanitizer:DEADLYSIGNAL",
    "runtime error:",          "WARNING: ThreadSanitizer", "ERROR: ThreadSanitizer",
};

// In the child, between fork and exec: report and end.
[[noreturn]] void child_fails(const char* what) {
  // The error output is already the pipe here, so the parent passes this line on like the
  // program's own.
  dprintf(STDERR_FILENO, "sandbox: %s: %s\n", what, std::strerror(errno));
  // Unlike exit, _exit neither runs the parent's exit handlers nor flushes its buffered output a
  // second time from the copy that fork made.
  _exit(126);
}

void write_file(const std::string& path, const std::string& text) {
  // The text stays in the buffer until fclose, so a refusal by the kernel, as for a bad id map,
  // shows only in fclose's result.
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0)
    child_fails(("cannot write " + path).c_str());
}

void enter_own_mounts() {
  // Read before unshare: in a new user namespace without a map the ids no longer show their real
  // values.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid == 0) {
    if (unshare(CLONE_NEWNS) != 0) child_fails("cannot make a mount namespace");
    return;
  }
  // Without root, mounting is allowed only inside a user namespace of one's own.
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) child_fails("cannot make a user namespace");
  // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
  write_file("/proc/self/setgroups", "deny");
  // For user 1000 this writes "0 1000 1": id 0 inside is 1000 outside, for one id.
  write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
  write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Everything read-only, then a file system of its own at scratch.
void enter_sandbox(const std::string& scratch) {
  enter_own_mounts();
  // Keeps the mounts made below from spreading to the namespace that the tests run in.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    child_fails("cannot make the mounts private");
  mount_attr read_only{};
  read_only.attr_set = MOUNT_ATTR_RDONLY;
  // AT_RECURSIVE reaches the file systems mounted below the root as well. This must come before
  // the scratch mount, which would otherwise become read-only too.
  if (mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &read_only, sizeof read_only) != 0)
    child_fails("cannot make the file system read-only");
  if (mount("tmpfs", scratch.c_str(), "tmpfs", 0, "size=256m,mode=0700") != 0)
    child_fails("cannot mount the scratch folder");
  // Made after the mount, which hides whatever the folder held before.
  for (const char* folder : {"/home", "/run", "/tmp", "/bin"})
    if (mkdir((scratch + folder).c_str(), 0700) != 0) child_fails("cannot make a scratch folder");
  const std::string opener = scratch + "/bin/xdg-open";
  write_file(opener, "#!/bin/sh\nexit 0\n");
  if (chmod(opener.c_str(), 0755) != 0) child_fails("cannot make the opener runnable");
  if (chdir((scratch + "/home").c_str()) != 0) child_fails("cannot enter the scratch home");
}

void set_environment(const std::string& scratch) {
  const char* path = std::getenv("PATH");
  // The scratch bin folder comes first, so that its xdg-open is found before the system's.
  setenv("PATH", (scratch + "/bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  setenv("HOME", (scratch + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
  setenv("TMPDIR", (scratch + "/tmp").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace

SandboxedProgram::SandboxedProgram(const std::string& program,
                                   const std::vector<std::string>& arguments) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folder[] = "/tmp/vorlix-desktop-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  const std::string scratch = folder;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("cannot make a pipe");

  // The program starts in its scratch home: a relative path would miss it.
  char* absolute = realpath(program.c_str(), nullptr);
  if (absolute == nullptr) throw std::runtime_error("no program at " + program);
  const std::string path = absolute;
  std::free(absolute);
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which must not change from here until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start the program");
  if (pid_ == 0) {
    // Redirected before the sandbox is built, so that its failures reach the parent as well.
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    enter_sandbox(scratch);
    set_environment(scratch);
    execv(path.c_str(), argv.data());
    child_fails(("cannot run " + path).c_str());
  }
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
  // Lets read_output return when the pipe is empty instead of waiting for the program to write.
  fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
  scratch_ = scratch;
}

SandboxedProgram::~SandboxedProgram() {
  // Once the status is collected, the process number may belong to another process and must not be
  // signalled.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  read_output();
  close(output_);
  // Empty here: the program's files were in its own file system, gone with it.
  rmdir(scratch_.c_str());
}

void SandboxedProgram::read_output() {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(output_, buffer, sizeof buffer);
    // 0 is the end of the output; -1 comes, among others, when nothing is waiting.
    if (count <= 0) break;
    partial_line_.append(buffer, static_cast<std::size_t>(count));
  }
  std::size_t end = 0;
  // "ab\ncd" scans "ab" and keeps "cd" until the rest of its line arrives.
  while ((end = partial_line_.find('\n')) != std::string::npos) {
    scan(partial_line_.substr(0, end));
    partial_line_.erase(0, end + 1);
  }
}

void SandboxedProgram::scan(const std::string& line) {
  std::cout << "  | " << line << '\n';
  if (report_) return;
  for (const char* marker : report_markers)
    if (line.find(marker) != std::string::npos) report_ = line;
}

std::optional<std::string> SandboxedProgram::ending() {
  if (!status_) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the program runs. The status can be collected only once,
    // so it is kept.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    status_ = status;
    // Takes in what the program wrote just before its end, often the sanitizer's report.
    read_output();
  }
  if (WIFSIGNALED(*status_))
    return "signal " + std::to_string(WTERMSIG(*status_)) + " (" + strsignal(WTERMSIG(*status_)) +
           ")";
  return "exit status " + std::to_string(WEXITSTATUS(*status_));
}

bool SandboxedProgram::ended_cleanly() {
  // ending must come first, as it may read the last output and so set report_. While the program
  // runs it gives nullopt, which equals no text, so the result is false.
  return ending() == "exit status 0" && !report_;
}

bool SandboxedProgram::wait_for_end(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Reading while waiting keeps the pipe from filling up, which would hold the program back from
    // ending.
    read_output();
    if (ending()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
