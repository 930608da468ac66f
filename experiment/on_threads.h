#pragma once

// Work split over threads for computations whose items are independent, such
// as the exact law of many settings.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Calls work(i) once for every i from 0 to count - 1, on threads threads
// (at least 1) that take the next i as they finish one; with one thread, or
// one item, on the calling thread alone, so that it runs where no threads
// exist. Returns when every call has. work must not throw.
template <class Work>
void on_threads(std::int64_t count, int threads, Work&& work) {
  if (threads <= 1 || count <= 1) {
    for (std::int64_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::int64_t> next{0};
  const auto take = [&] {
    for (std::int64_t i = next++; i < count; i = next++) work(i);
  };
  // Joined however this ends, as std::jthread would be, which not every
  // standard library has (emscripten's, for the web edition).
  struct Helpers {
    std::vector<std::thread> threads;
    ~Helpers() {
      for (std::thread& thread : threads) thread.join();
    }
  } helpers;
  const std::int64_t helper_count = std::min<std::int64_t>(threads, count) - 1;
  for (std::int64_t t = 0; t < helper_count; ++t) helpers.threads.emplace_back(take);
  take();
}
