// Working on an export's pages with several threads while their results are used in page order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "util/result.h"

namespace vantrel {

// Calls make(k) for k = 0 .. count-1 on up to `workers` threads, at most `window` pages ahead of the
// last page handed on (so at most `window` results are held at once), and hands each result to
// take(k, result) on the calling thread, strictly in page order. The first failed take ends the run:
// no later page is handed on and no page not yet begun is begun; workers finish the page in hand and
// are joined before this returns. `make` must not throw. With one worker, or when no thread can be
// started, the calling thread makes every page itself, page after page.
template <class T, class Make, class Take>
Status run_in_page_order(std::size_t count, unsigned workers, std::size_t window, Make&& make, Take&& take) {
  if (window == 0) window = 1;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<T>> made(count);
  std::size_t next = 0;    // the next page to begin
  std::size_t handed = 0;  // pages handed to take so far
  bool stop = false;

  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= count || next < handed + window; });
      if (stop || next >= count) return;
      const std::size_t k = next++;
      lock.unlock();
      T result = make(k);
      lock.lock();
      made[k].emplace(std::move(result));
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  if (workers > 1 && count > 1) {
    pool.reserve(workers);
    try {
      for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked: those that started and the calling thread share the pages.
    }
  }

  Status status;
  for (std::size_t k = 0; k < count && status; ++k) {
    std::optional<T> result;
    {
      std::unique_lock lock(mutex);
      if (next == k) {
        ++next;  // no worker has begun this page: make it here rather than wait
        lock.unlock();
        result.emplace(make(k));
      } else {
        changed.wait(lock, [&] { return made[k].has_value(); });
        result = std::move(made[k]);
        made[k].reset();
      }
    }
    status = take(k, std::move(*result));
    std::lock_guard lock(mutex);
    ++handed;
    changed.notify_all();
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
    changed.notify_all();
  }
  for (auto& thread : pool) thread.join();
  return status;
}

}  // namespace vantrel
