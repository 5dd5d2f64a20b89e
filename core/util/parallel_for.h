// Calling a function for each index of a range on several threads at once.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

// fn(i) for every i in 0..count-1 on up to `max_threads` threads (the calling thread among them), each
// thread taking the next index not yet taken. Returns when all are done. fn must not throw.
template <class Fn>
void parallel_for_each_index(std::size_t count, std::size_t max_threads, Fn&& fn) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) fn(i);
  };
  const std::size_t threads = std::min(count, std::max<std::size_t>(max_threads, 1));
  std::vector<std::thread> pool;
  try {
    pool.reserve(threads);
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads: the ones running and this one share the indices.
  } catch (const std::bad_alloc&) {
    // The same when a thread's own state cannot be had.
  }
  work();
  for (auto& thread : pool) thread.join();
}

// The same on up to one thread per core.
template <class Fn>
void parallel_for_each_index(std::size_t count, Fn&& fn) {
  parallel_for_each_index(count, std::max(1u, std::thread::hardware_concurrency()), fn);
}

}  // namespace vantrel
