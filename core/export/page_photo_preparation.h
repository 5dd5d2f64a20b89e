// The photos of an export's pages made ready beside the pages' workers: page after page, just ahead
// of the pages that need them, within the photo cache's budget, each photo made once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include "image/photo_cache.h"
#include "model/records.h"

namespace vantrel {

// Every photo the pages draw, once each, in the order the pages first need them.
struct PagePhotoPlan {
  struct Photo {
    PhotoRequest request;
    std::size_t cost = 0;        // PhotoCache::premultiplied_cost
    std::size_t first_page = 0;  // the first page that draws it
    std::size_t last_page = 0;   // the last one
    std::size_t page_count = 0;  // how many pages draw it
  };
  std::vector<Photo> photos;
  // The photos first needed by pages 0..k are photos[0 .. photos_through[k]).
  std::vector<std::size_t> photos_through;
  std::vector<std::vector<std::size_t>> photos_of_page;  // the photos each page draws, once each
  std::size_t total_bytes = 0;  // what all of them take at once
};

// The photos the pages draw at `scale` (pixels per point), planned from the photos' headers alone.
PagePhotoPlan plan_page_photos(std::span<const ComicPage> pages, float scale);

// Makes the plan's photos in `cache` (a render-only cache) on up to `threads` threads of its own,
// in plan order. A photo is begun only when it fits in the cache's budget beside the photos still
// pinned, waiting while renders of earlier pages may yet free room; one that could never fit is
// left to the render that needs it. Each made photo stays pinned from then until the renders of all
// the pages that draw it have ended (in whatever order the workers finish them), so no eviction
// ever makes it decode again; then it is dropped.
//
// With a working budget the photos pinned and the page rasters in use share it: a photo is begun
// only with room for one more raster beside them, and a page takes its raster (begin_raster) only
// when it fits beside the photos and the other rasters, or when no other raster is in use.
class PagePhotoPreparation {
 public:
  PagePhotoPreparation(const PagePhotoPlan& plan, PhotoCache& cache, unsigned threads, std::size_t working_bytes = 0,
                       std::size_t raster_bytes = 0);
  ~PagePhotoPreparation();  // stops beginning photos and joins the threads; every pin is released
  PagePhotoPreparation(const PagePhotoPreparation&) = delete;
  PagePhotoPreparation& operator=(const PagePhotoPreparation&) = delete;

  // Waits until the photos of page k are made or left to its render (at once after stop()).
  void wait_for_page(std::size_t k);
  // The render of page k has ended: the photos no other page still to render draws are let go.
  void page_rendered(std::size_t k);
  // With a working budget: waits until a page raster fits (at once after stop()), then counts it in
  // use until end_raster(). Without one, they do nothing.
  bool shares_working_memory() const { return working_ > 0; }
  // Every photo is made (or left to its render): none is decoding any more.
  bool all_made();
  void begin_raster();
  void end_raster();
  // No further photo is begun and nobody waits any more (the export ends early).
  void stop();

 private:
  void work();
  bool page_ready(std::size_t k) const;        // holds mutex_
  bool fits(std::size_t cost) const;           // holds mutex_
  bool room_may_come(std::size_t page) const;  // holds mutex_

  const PagePhotoPlan& plan_;
  PhotoCache& cache_;
  const std::size_t working_;
  const std::size_t raster_bytes_;
  std::vector<std::unique_ptr<PhotoPins>> pins_;  // one per photo
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;          // the next photo to begin
  std::vector<bool> done_;        // made, or left to the render
  std::size_t done_through_ = 0;  // photos[0 .. done_through_) are all done
  std::size_t reserved_ = 0;      // bytes of the photos begun and still pinned
  std::vector<bool> reserved_photo_;
  std::vector<std::size_t> pages_to_render_;  // per photo: pages drawing it whose render has not ended
  std::multiset<std::size_t> pinned_last_pages_;  // the last pages of photos begun and still pinned
  std::vector<bool> rendered_;
  std::size_t rasters_ = 0;  // page rasters in use, with a working budget
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vantrel
