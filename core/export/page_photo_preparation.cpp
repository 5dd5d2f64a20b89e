/*
 * Lists the distinct photos a run of pages draws, then decodes them on background threads in that
 * order while the pages are being rendered. The workers, the renders and the raster counters meet
 * under one mutex and one condition variable: a worker reserves a photo's bytes before decoding
 * it, and the end of a page's render gives back the bytes no later render needs. A render calls
 * wait_for_page() before drawing and page_rendered() after it; with a working budget, its raster
 * is bracketed by begin_raster() and end_raster().
 */
#include "export/page_photo_preparation.h"

#include <new>
#include <system_error>
#include <unordered_map>

#include "render/element_renderer.h"

namespace vantrel {

PagePhotoPlan plan_page_photos(std::span<const ComicPage> pages, float scale) {
  PagePhotoPlan plan;
  std::unordered_map<PhotoCache::Key, std::size_t, PhotoCache::KeyHash> index;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    std::vector<std::size_t>& drawn = plan.photos_of_page.emplace_back();
    for (const ComicElement& element : pages[k].elements) {
      std::optional<PhotoRequest> request = element_photo_request(element, scale);
      if (!request) continue;
      // The value offered is the position the photo takes if it is new, so a new key must be
      // followed by the push_back below or later positions would be off by one.
      const auto [it, added] = index.try_emplace(PhotoCache::premultiplied_key(*request), plan.photos.size());
      if (added) {
        PagePhotoPlan::Photo photo;
        photo.cost = PhotoCache::premultiplied_cost(*request);
        photo.request = std::move(*request);
        photo.first_page = k;
        plan.total_bytes += photo.cost;
        plan.photos.push_back(std::move(photo));
      }
      PagePhotoPlan::Photo& photo = plan.photos[it->second];
      // The page_count test is needed because last_page starts at 0: without it, a new photo on
      // page 0 would look already counted.
      if (photo.page_count > 0 && photo.last_page == k) continue;  // drawn twice on one page
      photo.last_page = k;
      ++photo.page_count;
      drawn.push_back(it->second);
    }
    // If page 0 draws A and B, and page 1 draws B and C, photos_through becomes {2, 3} and
    // photos_of_page {0, 1}, {1, 2}.
    plan.photos_through.push_back(plan.photos.size());
  }
  return plan;
}

// The plan and the cache are held by reference and must outlive this object. The per-photo vectors
// are filled before the first thread starts, since work() reads them at once.
PagePhotoPreparation::PagePhotoPreparation(const PagePhotoPlan& plan, PhotoCache& cache, unsigned threads,
                                           std::size_t working_bytes, std::size_t raster_bytes)
    : plan_(plan),
      cache_(cache),
      working_(working_bytes),
      raster_bytes_(raster_bytes),
      done_(plan.photos.size(), false),
      reserved_photo_(plan.photos.size(), false),
      rendered_(plan.photos_through.size(), false) {
  pins_.reserve(plan.photos.size());
  pages_to_render_.reserve(plan.photos.size());
  for (const PagePhotoPlan::Photo& photo : plan.photos) {
    pins_.push_back(std::make_unique<PhotoPins>(cache));
    pages_to_render_.push_back(photo.page_count);
  }
  const std::size_t wanted = std::min<std::size_t>(threads, plan.photos.size());
  try {
    for (std::size_t i = 0; i < wanted; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads: those that started share the photos.
  } catch (const std::bad_alloc&) {
    // The same when a thread's own state cannot be had.
  }
  if (threads_.empty()) stop();  // no thread at all: every render makes its own photos
}

PagePhotoPreparation::~PagePhotoPreparation() {
  stop();
  // A worker in the middle of a photo finishes it before it sees stopping_, so this can wait for
  // one decode per thread.
  for (auto& thread : threads_) thread.join();
}

void PagePhotoPreparation::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
}

bool PagePhotoPreparation::page_ready(std::size_t k) const {
  return stopping_ || k >= plan_.photos_through.size() || done_through_ >= plan_.photos_through[k];
}

bool PagePhotoPreparation::fits(std::size_t cost) const {
  if (reserved_ + cost > cache_.budget()) return false;
  // The extra raster keeps room for a page to draw. With 100 working bytes, 30 per raster, one
  // raster in use and 20 reserved, a photo of 20 just fits (20 + 20 + 60); one of 21 does not.
  return working_ == 0 || reserved_ + cost + (rasters_ + 1) * raster_bytes_ <= working_;
}

// Room comes only from what ends without this page: renders of earlier pages holding pins, and
// (with a working budget) the rasters in use, whose pages are already drawn or drawing.
bool PagePhotoPreparation::room_may_come(std::size_t page) const {
  if (working_ > 0 && rasters_ > 0) return true;
  // The smallest last page is enough to decide. A photo pinned until this page or a later one
  // cannot be waited for: its release may need this page's render, which is itself waiting for the
  // photo.
  return !pinned_last_pages_.empty() && *pinned_last_pages_.begin() < page;
}

bool PagePhotoPreparation::all_made() {
  std::lock_guard lock(mutex_);
  return stopping_ || done_through_ >= done_.size();
}

void PagePhotoPreparation::wait_for_page(std::size_t k) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return page_ready(k); });
}

void PagePhotoPreparation::page_rendered(std::size_t k) {
  if (k >= rendered_.size()) return;
  std::vector<std::size_t> done_with;
  {
    std::lock_guard lock(mutex_);
    // A repeated call must not lower the photos' page counts twice.
    if (rendered_[k]) return;
    rendered_[k] = true;
    for (std::size_t i : plan_.photos_of_page[k])
      if (--pages_to_render_[i] == 0) done_with.push_back(i);
  }
  if (done_with.empty()) return;
  // No page still to render draws these photos: their memory is given back at once.
  for (std::size_t i : done_with) pins_[i]->release();
  cache_.drop_unpinned();
  // The reservation is lowered only after the cache has dropped the photos, so no worker begins a
  // new one against memory still in use.
  std::lock_guard lock(mutex_);
  for (std::size_t i : done_with) {
    // Photos left to their render never reserved anything.
    if (!reserved_photo_[i]) continue;
    reserved_photo_[i] = false;
    reserved_ -= plan_.photos[i].cost;
    // Erasing by iterator removes one entry; erasing by value would also remove those of other
    // photos with the same last page.
    pinned_last_pages_.erase(pinned_last_pages_.find(plan_.photos[i].last_page));
  }
  changed_.notify_all();
}

void PagePhotoPreparation::begin_raster() {
  if (working_ == 0) return;
  std::unique_lock lock(mutex_);
  // The first raster is admitted whatever is reserved, so that a page can always go on: with 100
  // working bytes, 70 reserved and 40 per raster, one page enters and a second waits.
  changed_.wait(lock, [&] { return stopping_ || rasters_ == 0 || reserved_ + (rasters_ + 1) * raster_bytes_ <= working_; });
  ++rasters_;
}

void PagePhotoPreparation::end_raster() {
  if (working_ == 0) return;
  std::lock_guard lock(mutex_);
  if (rasters_ > 0) --rasters_;
  changed_.notify_all();
}

// The mutex is held except while decoding, so each photo is claimed by exactly one worker.
void PagePhotoPreparation::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] {
      if (stopping_ || next_ >= plan_.photos.size()) return true;
      const PagePhotoPlan::Photo& photo = plan_.photos[next_];
      return fits(photo.cost) || !room_may_come(photo.first_page);
    });
    if (stopping_ || next_ >= plan_.photos.size()) return;
    const std::size_t i = next_++;
    const PagePhotoPlan::Photo& photo = plan_.photos[i];
    // The wait also ends when no room can be expected, hence the second fits(). A photo whose
    // pages have all been rendered meanwhile is skipped too.
    if (fits(photo.cost) && pages_to_render_[i] > 0) {
      reserved_ += photo.cost;
      reserved_photo_[i] = true;
      pinned_last_pages_.insert(photo.last_page);
      lock.unlock();
      try {
        (void)pins_[i]->premultiplied(photo.request);
      } catch (const std::bad_alloc&) {
        // Left for the render, which reports what it cannot draw.
      }
      lock.lock();
    }
    // A photo that can never fit beside what stays is left to its render.
    done_[i] = true;
    while (done_through_ < done_.size() && done_[done_through_]) ++done_through_;
    // Photos can finish out of order: with 0 and 2 done, done_through_ stays at 1, and finishing 1
    // moves it to 3.
    changed_.notify_all();
  }
}

}  // namespace vantrel
