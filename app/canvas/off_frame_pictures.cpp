/*
 * Hands pictures to one worker thread and collects the results. A job moves from waiting_ through
 * drawing_ to done_, where take_done picks it up; mutex_ guards all three, and rendering runs with
 * it released so that callers are not held up by a slow picture.
 */
#include "app/canvas/off_frame_pictures.h"

#include <algorithm>
#include <utility>

namespace vantrel {

OffFramePictures::OffFramePictures(Render render) : render_(std::move(render)), worker_([this] { run(); }) {}

OffFramePictures::~OffFramePictures() {
  {
    // Setting stop_ under the lock keeps the worker from missing it between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void OffFramePictures::request(const ComicElement& element, float zoom, float margin, std::uint64_t fingerprint) {
  {
    std::lock_guard lock(mutex_);
    Job job{element, zoom, margin, fingerprint};
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.element.id == element.id; });
    // The newer state takes over the old one's place in the queue. A job already being drawn is
    // not in waiting_, so its id can then yield two results.
    if (same != waiting_.end()) *same = std::move(job);
    else waiting_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool OffFramePictures::requested(const ElementId& id, std::uint64_t fingerprint) const {
  std::lock_guard lock(mutex_);
  for (const Job& j : waiting_)
    if (j.element.id == id && j.fingerprint == fingerprint) return true;
  if (drawing_ && drawing_->first == id && drawing_->second == fingerprint) return true;
  for (const Done& d : done_)
    if (d.id == id && d.fingerprint == fingerprint) return true;
  return false;
}

std::vector<OffFramePictures::Done> OffFramePictures::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool OffFramePictures::busy() const {
  std::lock_guard lock(mutex_);
  return !waiting_.empty() || drawing_.has_value() || !done_.empty();
}

void OffFramePictures::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    Job job = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    // Set before unlocking, so that requested() and busy() see no gap while the job is in neither
    // list.
    drawing_ = std::pair{job.element.id, job.fingerprint};
    lock.unlock();
    std::optional<RgbaBitmap> bitmap;
    // An exception leaving the thread function would end the whole process.
    try {
      bitmap = render_(job.element, job.zoom, job.margin);
    } catch (...) {
      bitmap.reset();  // counts as a picture that could not be drawn
    }
    lock.lock();
    drawing_.reset();
    // Weak, so an untaken result does not keep the photo's bytes alive.
    std::weak_ptr<const std::vector<std::uint8_t>> source;
    if (job.element.imageData) source = job.element.imageData->shared();
    done_.push_back({job.element.id, job.fingerprint, std::move(bitmap), source});
  }
}

}  // namespace vantrel
