#pragma once

// A thread that ends the process when the thread it watches stops beating for
// too long or the process's resident memory grows past a limit. It prints what
// the watched thread last said it was doing, so that a hang names its cause.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

// Resident memory of this process, in MiB.
inline long resident_mib() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

class Watchdog {
 public:
  Watchdog(std::chrono::seconds silence_limit, long memory_limit_mib)
      : silence_limit_(silence_limit), memory_limit_mib_(memory_limit_mib) {
    beat("starting");
    thread_ = std::thread([this] { watch(); });
  }
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Tells the watchdog that the watched thread is alive and what it does now.
  void beat(std::string doing) {
    const std::lock_guard lock(mutex_);
    last_beat_ = std::chrono::steady_clock::now();
    doing_ = std::move(doing);
  }
  long peak_mib() const { return peak_mib_; }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; })) {
      const long memory = resident_mib();
      if (memory > peak_mib_) peak_mib_ = memory;
      if (memory > memory_limit_mib_)
        fail("resident memory reached " + std::to_string(memory) + " MiB");
      if (std::chrono::steady_clock::now() - last_beat_ > silence_limit_)
        fail("no beat for " + std::to_string(silence_limit_.count()) + " s");
    }
  }

  [[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "watchdog: %s, while %s\n", why.c_str(), doing_.c_str());
    std::fflush(stderr);
    std::abort();
  }

  const std::chrono::seconds silence_limit_;
  const long memory_limit_mib_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point last_beat_;
  std::string doing_;
  std::atomic<long> peak_mib_ = 0;
  std::thread thread_;
};
