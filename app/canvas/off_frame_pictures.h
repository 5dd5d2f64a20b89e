// Pictures drawn on a worker thread of their own. A picture that holds a large
// photo takes far longer than a frame to draw (the photo is adjusted at its full
// size), so while an edit keeps changing it (a slider drag in the inspector) the
// canvas and the pages panel show the picture they have and take the new one on
// a later frame. Each picture is known by the id of its element or page and a
// fingerprint of the state it shows.
//
// For the frame loop, over every worker of the process: whether any picture is still on the way;
// a worker that finishes one wakes the loop (wake_frame) to take it.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/services/frame_wake.h"
#include "image/rgba_bitmap.h"
#include "model/records.h"

namespace vantrel {

namespace off_frame_detail {
inline std::atomic<long> on_the_way{0};    // asked for and not yet taken, over every worker
}  // namespace off_frame_detail

// True while some picture asked for is waiting, being drawn, or drawn and not yet taken.
inline bool off_frame_pictures_on_the_way() { return off_frame_detail::on_the_way.load() > 0; }

template <class Input>
class OffFrameRenders {
 public:
  // Draws one picture; runs on the worker only.
  using Render = std::function<std::optional<RgbaBitmap>(const Input&)>;
  struct Done {
    Uuid id;
    std::uint64_t fingerprint = 0;
    std::optional<RgbaBitmap> bitmap;  // none: nothing could be drawn
    std::weak_ptr<const std::vector<std::uint8_t>> source;  // the image bytes it shows
  };

  explicit OffFrameRenders(Render render) : render_(std::move(render)) {
    // When no thread can be started (memory runs short), the pictures are drawn on the asking
    // thread as they are taken: slower, never a terminate.
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
  // Waits for the picture being drawn; the waiting ones are dropped.
  ~OffFrameRenders() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      off_frame_detail::on_the_way -= static_cast<long>(waiting_.size());
      waiting_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    off_frame_detail::on_the_way -= static_cast<long>(done_.size());
  }
  OffFrameRenders(const OffFrameRenders&) = delete;
  OffFrameRenders& operator=(const OffFrameRenders&) = delete;

  using Source = std::weak_ptr<const std::vector<std::uint8_t>>;
  // Asks for the picture of `id` at this fingerprint. A request of the same id still
  // waiting is replaced: only the newest state is drawn. `input` is a copy (photo
  // bytes are shared, and nothing writes into them); `source`, the image bytes the
  // picture shows, comes back with it.
  void request(const Uuid& id, Input input, std::uint64_t fingerprint, Source source = {}) {
    {
      std::lock_guard lock(mutex_);
      Job job{id, std::move(input), fingerprint, std::move(source)};
      auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.id == id; });
      if (same != waiting_.end()) {
        *same = std::move(job);
      } else {
        waiting_.push_back(std::move(job));
        ++off_frame_detail::on_the_way;
      }
    }
    wake_.notify_one();
  }
  // Whether this fingerprint of `id` is waiting, being drawn or drawn and not yet taken.
  bool requested(const Uuid& id, std::uint64_t fingerprint) const {
    std::lock_guard lock(mutex_);
    for (const Job& j : waiting_)
      if (j.id == id && j.fingerprint == fingerprint) return true;
    if (drawing_ && drawing_->first == id && drawing_->second == fingerprint) return true;
    for (const Done& d : done_)
      if (d.id == id && d.fingerprint == fingerprint) return true;
    return false;
  }
  // The pictures finished since the last call, in the order they were asked for.
  std::vector<Done> take_done() {
    if (!worker_.joinable()) draw_waiting_here();
    std::lock_guard lock(mutex_);
    off_frame_detail::on_the_way -= static_cast<long>(done_.size());
    return std::exchange(done_, {});
  }
  // Requests waiting or being drawn, or pictures not yet taken.
  bool busy() const {
    std::lock_guard lock(mutex_);
    return !waiting_.empty() || drawing_.has_value() || !done_.empty();
  }

 private:
  struct Job {
    Uuid id;
    Input input;
    std::uint64_t fingerprint = 0;
    Source source;
  };

  void draw_waiting_here() {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex_);
      jobs = std::exchange(waiting_, {});
    }
    for (Job& job : jobs) {
      std::optional<RgbaBitmap> bitmap;
      try {
        bitmap = render_(job.input);
      } catch (...) {
        bitmap.reset();
      }
      std::lock_guard lock(mutex_);
      done_.push_back({job.id, job.fingerprint, std::move(bitmap), std::move(job.source)});
    }
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (stop_) return;
      Job job = std::move(waiting_.front());
      waiting_.erase(waiting_.begin());
      drawing_ = std::pair{job.id, job.fingerprint};
      lock.unlock();
      std::optional<RgbaBitmap> bitmap;
      try {
        bitmap = render_(job.input);
      } catch (...) {
        bitmap.reset();  // counts as a picture that could not be drawn
      }
      lock.lock();
      drawing_.reset();
      done_.push_back({job.id, job.fingerprint, std::move(bitmap), std::move(job.source)});
      // The interface takes the picture on its next frame; the wake runs outside the lock.
      lock.unlock();
      wake_frame();
      lock.lock();
    }
  }

  Render render_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> waiting_;  // in the order asked; one per id
  std::optional<std::pair<Uuid, std::uint64_t>> drawing_;
  std::vector<Done> done_;
  bool stop_ = false;
  std::thread worker_;  // last: started once the members above exist
};

// An element's picture on the canvas: the element as it stands, at a zoom with a margin.
struct PictureJob {
  ComicElement element;
  float zoom = 1.0f, margin = 0.0f;
};
using OffFramePictures = OffFrameRenders<PictureJob>;

}  // namespace vantrel
