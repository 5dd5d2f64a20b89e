#include "image/photo_cache.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>

#include "image/image_decode.h"
#include "image/image_reduce.h"
#include "image/svg_rasterize.h"
#include "util/parallel_for.h"

namespace vantrel {
namespace {

// Per-entry bookkeeping beside the pixels, so that failed decodes also count.
constexpr std::size_t kEntryOverhead = 256;

// Floats compare by their bits: NaN settings must find their own entry again.
bool same_adjustments(const ImageAdjustments& a, const ImageAdjustments& b) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  return bits(a.filter_intensity) == bits(b.filter_intensity) &&
         bits(a.instant_alpha_tolerance) == bits(b.instant_alpha_tolerance) && bits(a.exposure) == bits(b.exposure) &&
         bits(a.contrast) == bits(b.contrast) && bits(a.saturation) == bits(b.saturation) &&
         bits(a.warmth) == bits(b.warmth) && a.quarter_turns == b.quarter_turns && a.filter == b.filter &&
         a.instant_alpha == b.instant_alpha && a.flip_horizontal == b.flip_horizontal &&
         a.flip_vertical == b.flip_vertical;
}

void hash_mix(std::size_t& h, std::uint64_t v) {
  h ^= std::hash<std::uint64_t>{}(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

}  // namespace

bool adjustments_are_identity(const ImageAdjustments& a) {
  const bool filter_off = a.filter == ImageFilter::None || !(a.filter_intensity > 0.001f);
  return (a.quarter_turns & 3u) == 0 && !a.flip_horizontal && !a.flip_vertical && !a.instant_alpha &&
         tone_is_neutral(a.exposure, a.contrast, a.saturation, a.warmth) && filter_off;
}

bool PhotoCache::Key::operator==(const Key& o) const {
  return identity == o.identity && target_width == o.target_width && target_height == o.target_height &&
         form == o.form && reduced_side == o.reduced_side && scaled_decode == o.scaled_decode &&
         has_adjustments == o.has_adjustments &&
         (!has_adjustments || same_adjustments(adjustments, o.adjustments));
}

std::size_t PhotoCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>{}(k.identity);
  hash_mix(h, (static_cast<std::uint64_t>(k.target_width) << 32) | k.target_height);
  hash_mix(h, static_cast<std::uint64_t>(k.form));
  hash_mix(h, (static_cast<std::uint64_t>(k.scaled_decode) << 32) | k.reduced_side);
  if (k.has_adjustments) {
    const auto& a = k.adjustments;
    for (float f : {a.filter_intensity, a.instant_alpha_tolerance, a.exposure, a.contrast, a.saturation, a.warmth})
      hash_mix(h, std::bit_cast<std::uint32_t>(f));
    hash_mix(h, a.quarter_turns);
    hash_mix(h, static_cast<std::uint64_t>(a.filter) | (std::uint64_t{a.instant_alpha} << 8) |
                    (std::uint64_t{a.flip_horizontal} << 9) | (std::uint64_t{a.flip_vertical} << 10));
  }
  return h;
}

// While one thread makes a value, the others asking for it wait for it rather than making it again
// (the workers of an export all start on pages with the same photos).
class PhotoCache::Claim {
 public:
  Claim(PhotoCache& cache, const Key& key) : cache_(cache), key_(key) {}
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() {
    std::lock_guard lock(cache_.mutex_);
    cache_.pending_.erase(key_);
    cache_.made_.notify_all();
  }

 private:
  PhotoCache& cache_;
  Key key_;
};

template <class Make>
PhotoCache::Value PhotoCache::fetch(const Key& key, const ImageData& data, bool keep, Make&& make) {
  {
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] { return !pending_.contains(key); });
    if (auto it = index_.find(key); it != index_.end()) {
      lru_.splice(lru_.begin(), lru_, it->second);
      return it->second->value;
    }
    pending_.insert(key);
  }
  const Claim claim(*this, key);
  Value value;
  try {
    value = make();
  } catch (const std::bad_alloc&) {
    return {};  // out of memory: nothing now, and nothing kept, so a later call retries
  }
  if (!keep) return value;
  const std::size_t cost = kEntryOverhead + (value.bitmap ? value.bitmap->pixels.size() : 0) +
                           (value.photo ? value.photo->byte_size() : 0);
  std::lock_guard lock(mutex_);
  if (cost > budget_) return value;  // too large to keep; the caller still gets it
  evict_to(budget_ - cost);
  lru_.push_front(Entry{key, data.shared(), value, cost});
  index_.emplace(key, lru_.begin());
  used_ += cost;
  return value;
}

void PhotoCache::evict_to(std::size_t budget) {
  while (used_ > budget && !lru_.empty()) {
    used_ -= lru_.back().cost;
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

PhotoCache::Key PhotoCache::key_for(const ImageData& data, std::uint32_t target_width, std::uint32_t target_height,
                                    const ImageAdjustments* adjustments, Form form) const {
  Key key;
  key.identity = data.identity();
  key.form = form;
  if (looks_like_svg(data.bytes())) {
    key.target_width = target_width;
    key.target_height = target_height;
  }
  if (adjustments && !adjustments_are_identity(*adjustments)) {
    key.has_adjustments = true;
    key.adjustments = *adjustments;
  }
  return key;
}

std::shared_ptr<const RgbaBitmap> PhotoCache::decoded(const ImageData& data, std::uint32_t target_width,
                                                      std::uint32_t target_height) {
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, nullptr, Form::Straight);
  return fetch(key, data, keep_straight_, [&] {
           Value v;
           if (auto bitmap = decode_image_bytes(data.bytes(), target_width, target_height))
             v.bitmap = std::make_shared<const RgbaBitmap>(std::move(*bitmap));
           return v;
         })
      .bitmap;
}

std::shared_ptr<const RgbaBitmap> PhotoCache::adjusted(const ImageData& data, std::uint32_t target_width,
                                                       std::uint32_t target_height,
                                                       const ImageAdjustments& adjustments) {
  if (adjustments_are_identity(adjustments)) return decoded(data, target_width, target_height);
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, &adjustments, Form::Straight);
  return fetch(key, data, keep_straight_, [&] {
           Value v;
           if (auto source = decoded(data, target_width, target_height))
             v.bitmap = std::make_shared<const RgbaBitmap>(apply_image_adjustments(*source, adjustments));
           return v;
         })
      .bitmap;
}

std::shared_ptr<const PremultipliedPhoto> PhotoCache::premultiplied(const ImageData& data, std::uint32_t target_width,
                                                                    std::uint32_t target_height,
                                                                    const ImageAdjustments* adjustments) {
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, adjustments, Form::Premultiplied);
  return fetch(key, data, true, [&] {
           Value v;
           auto bitmap = adjustments ? adjusted(data, target_width, target_height, *adjustments)
                                     : decoded(data, target_width, target_height);
           if (!bitmap) return v;
           if (auto photo = premultiply(*bitmap)) v.photo = std::make_shared<const PremultipliedPhoto>(std::move(*photo));
           return v;
         })
      .photo;
}

void PhotoCache::decode_all(std::span<const ImageData* const> photos, std::uint32_t target_width,
                            std::uint32_t target_height) {
  parallel_for_each_index(photos.size(), [&](std::size_t i) {
    if (photos[i]) (void)decoded(*photos[i], target_width, target_height);
  });
}

std::shared_ptr<const RgbaBitmap> PhotoCache::reduced(const ImageData& data, std::uint32_t target_width,
                                                      std::uint32_t target_height) {
  if (data.empty()) return nullptr;
  Key key = key_for(data, target_width, target_height, nullptr, Form::Straight);
  key.reduced_side = kReducedPhotoSide;
  return fetch(key, data, keep_straight_, [&] {
           Value v;
           // The full decode lives only while the copy is made: the canvas needs the copy alone.
           if (auto bitmap = decode_image_bytes(data.bytes(), target_width, target_height)) {
             if (bitmap->width > kReducedPhotoSide || bitmap->height > kReducedPhotoSide)
               *bitmap = reduce_to_fit(*bitmap, kReducedPhotoSide);
             v.bitmap = std::make_shared<const RgbaBitmap>(std::move(*bitmap));
           }
           return v;
         })
      .bitmap;
}

std::shared_ptr<const RgbaBitmap> PhotoCache::scaled_copy(const ImageData& data, std::uint32_t fit_side,
                                                          std::uint32_t target) {
  Key key = key_for(data, target, target, nullptr, Form::Straight);
  key.reduced_side = fit_side;
  key.scaled_decode = true;
  return fetch(key, data, keep_straight_, [&] {
           Value v;
           if (auto bitmap = decode_image_reduced(data.bytes(), fit_side, target, target))
             v.bitmap = std::make_shared<const RgbaBitmap>(std::move(*bitmap));
           return v;
         })
      .bitmap;
}

std::shared_ptr<const PremultipliedPhoto> PhotoCache::reduced_premultiplied(const ImageData& data, std::uint32_t side,
                                                                            const ImageAdjustments* adjustments,
                                                                            PhotoCache& source) {
  if (data.empty() || side == 0) return nullptr;
  side = std::min(side, kReducedPhotoSide);
  Key key = key_for(data, side, side, adjustments, Form::Premultiplied);
  key.reduced_side = side;
  return fetch(key, data, true, [&] {
           Value v;
           std::optional<PremultipliedPhoto> photo;
           if (key.has_adjustments) {
             std::shared_ptr<const RgbaBitmap> copy = source.scaled_copy(data, kReducedPhotoSide, side);
             if (!copy) return v;
             photo = premultiply(reduce_to_fit(apply_image_adjustments(*copy, *adjustments), side));
           } else {
             // Decoded at the reduction this side needs; no larger copy is made or kept for it.
             std::optional<RgbaBitmap> copy = decode_image_reduced(data.bytes(), side, side, side);
             if (!copy) return v;
             photo = premultiply(*copy);
           }
           if (photo) v.photo = std::make_shared<const PremultipliedPhoto>(std::move(*photo));
           return v;
         })
      .photo;
}

void PhotoCache::drop_unreferenced(std::initializer_list<PhotoCache*> caches) {
  // Nothing else ever holds two of these locks, so taking them in the order given is safe.
  std::vector<std::unique_lock<std::mutex>> locks;
  for (PhotoCache* cache : caches) locks.emplace_back(cache->mutex_);
  // The caches' own holds on each buffer; any hold beyond them is someone else's.
  std::unordered_map<const void*, long> held;
  for (PhotoCache* cache : caches)
    for (const Entry& entry : cache->lru_)
      if (entry.bytes_owner) ++held[entry.bytes_owner.get()];
  for (PhotoCache* cache : caches) {
    for (auto it = cache->lru_.begin(); it != cache->lru_.end();) {
      if (it->bytes_owner && it->bytes_owner.use_count() <= held[it->bytes_owner.get()]) {
        cache->used_ -= it->cost;
        cache->index_.erase(it->key);
        it = cache->lru_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void PhotoCache::clear() {
  std::lock_guard lock(mutex_);
  index_.clear();
  lru_.clear();
  used_ = 0;
}

std::size_t PhotoCache::release_unheld() {
  std::list<Entry> released;  // freed after the lock is let go
  {
    std::lock_guard lock(mutex_);
    for (auto it = lru_.begin(); it != lru_.end();) {
      const Value& v = it->value;
      // Copies are handed out under this lock, so a count of one means only this entry holds it.
      const bool held = (v.bitmap && v.bitmap.use_count() > 1) || (v.photo && v.photo.use_count() > 1);
      if (held || (!v.bitmap && !v.photo)) {
        ++it;
        continue;
      }
      used_ -= it->cost;
      index_.erase(it->key);
      auto next = std::next(it);
      released.splice(released.end(), lru_, it);
      it = next;
    }
  }
  std::size_t bytes = 0;
  for (const Entry& e : released) bytes += e.cost;
  return bytes;
}

void PhotoCache::set_budget(std::size_t budget_bytes) {
  std::lock_guard lock(mutex_);
  budget_ = budget_bytes;
  evict_to(budget_);
}

std::size_t PhotoCache::bytes_used() const {
  std::lock_guard lock(mutex_);
  return used_;
}

std::size_t PhotoCache::entry_count() const {
  std::lock_guard lock(mutex_);
  return lru_.size();
}

PhotoCache& shared_photo_cache() {
  // Never destroyed: the application's drawing workers live for the program and may still be
  // drawing while static objects are destroyed at exit, and this one may have been made after them.
  static PhotoCache* const cache = new PhotoCache;
  return *cache;
}

PhotoCache& small_photo_cache() {
  // Our own choice: the small copies of about a thousand photos, premultiplied only. Never
  // destroyed, for the reason given above.
  static PhotoCache* const cache = new PhotoCache(192u * 1024 * 1024, false);
  return *cache;
}

}  // namespace vantrel
