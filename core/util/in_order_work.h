// Work items made by several threads and taken one by one by a single consumer, with a bound on
// how far the workers may run ahead (an export's pages, a save's deflated photo entries).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

// make(k) for k = 0 .. count-1 runs on up to `workers` threads, beginning item k only while k is
// fewer than `window` items past the lowest item not yet taken, so that at most `window` results
// (and items in hand) are held at once. take(k) hands over item k, waiting for it, or making it on
// the calling thread when no worker has begun it (so one worker, or no thread at all, still works).
// Items are meant to be taken in order; any order is allowed. make must not throw. The destructor
// (or stop) begins no further item, lets the workers finish the item in hand and joins them.
template <class T>
class InOrderWork {
 public:
  InOrderWork(std::size_t count, unsigned workers, std::size_t window, std::function<T(std::size_t)> make)
      : make_(std::move(make)), window_(window == 0 ? 1 : window), state_(count, State::Waiting), made_(count) {
    if (workers <= 1 || count <= 1) return;
    threads_.reserve(workers);
    try {
      for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked: those that started and the consumer share the items.
    } catch (const std::bad_alloc&) {
      // The same when a thread's own state cannot be had.
    }
  }
  InOrderWork(const InOrderWork&) = delete;
  InOrderWork& operator=(const InOrderWork&) = delete;
  ~InOrderWork() { stop(); }

  T take(std::size_t k) {
    std::unique_lock lock(mutex_);
    if (state_[k] == State::Waiting) {
      state_[k] = State::Begun;
      lock.unlock();
      T result = make_(k);
      lock.lock();
      mark_taken(k);
      return result;
    }
    changed_.wait(lock, [&] { return made_[k].has_value(); });
    T result = std::move(*made_[k]);
    made_[k].reset();
    mark_taken(k);
    return result;
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      changed_.notify_all();
    }
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  enum class State : unsigned char { Waiting, Begun, Taken };

  void mark_taken(std::size_t k) {  // holds mutex_
    state_[k] = State::Taken;
    while (lowest_untaken_ < state_.size() && state_[lowest_untaken_] == State::Taken) ++lowest_untaken_;
    changed_.notify_all();
  }

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] {
        while (next_ < state_.size() && state_[next_] != State::Waiting) ++next_;
        return stopping_ || next_ >= state_.size() || next_ < lowest_untaken_ + window_;
      });
      if (stopping_ || next_ >= state_.size()) return;
      const std::size_t k = next_;
      state_[k] = State::Begun;
      lock.unlock();
      T result = make_(k);
      lock.lock();
      made_[k].emplace(std::move(result));
      changed_.notify_all();
    }
  }

  std::function<T(std::size_t)> make_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<State> state_;
  std::vector<std::optional<T>> made_;
  std::size_t next_ = 0;            // lowest item a worker may still begin
  std::size_t lowest_untaken_ = 0;  // the window counts from here
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vantrel
