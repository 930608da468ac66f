#pragma once

// Work on Qt's thread pool, handed over so that ThreadSanitizer sees the
// order too. QtConcurrent::run passes the work to a pool thread, and
// QFutureWatcher tells of its end, under Qt's own locks, which
// ThreadSanitizer cannot see, Qt not being built for it: everything the
// caller made for the work, and everything the work did before its end, would
// look like a race. So the work lives on the heap and the caller's thread
// releases it to the pool thread, which acquires it before it runs; the pool
// thread releases the work's end, which wait_for_pool_work acquires. In other
// builds these marks are nothing.

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORLIX_THREAD_SANITIZER 1
#endif
#endif

namespace pool_order {
#ifdef VORLIX_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void acquire(void* address) { __tsan_acquire(address); }
inline void release(void* address) { __tsan_release(address); }
#else
inline void acquire(void*) {}
inline void release(void*) {}
#endif
// Where every work's end is released, for wait_for_pool_work.
inline char work_ended;

struct ReleaseEnd {
  ~ReleaseEnd() { release(&work_ended); }
};
}  // namespace pool_order

// Runs work() on the global thread pool, as QtConcurrent::run does, after
// everything the calling thread did before.
template <class Work>
auto run_on_pool(Work work) {
  auto handed = std::make_shared<Work>(std::move(work));
  pool_order::release(handed.get());
  return QtConcurrent::run([handed] {
    pool_order::acquire(handed.get());
    const pool_order::ReleaseEnd end;
    return (*handed)();
  });
}

// Waits until the work that watcher watches has ended; what the work did is
// then ordered before what follows.
template <class Result>
void wait_for_pool_work(QFutureWatcher<Result>& watcher) {
  watcher.waitForFinished();
  pool_order::acquire(&pool_order::work_ended);
}
