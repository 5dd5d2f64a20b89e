#include "image/photo_cache.h"

#include <bit>
#include <functional>
#include <new>

#include "image/image_decode.h"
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
         has_adjustments == o.has_adjustments && (!has_adjustments || same_adjustments(adjustments, o.adjustments));
}

std::size_t PhotoCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>{}(k.identity);
  hash_mix(h, (static_cast<std::uint64_t>(k.target_width) << 32) | k.target_height);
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

// While one thread makes an entry, the others asking for it wait for its result instead of making
// it again (the workers of an export all start on pages with the same photos).
class PhotoCache::Claim {
 public:
  Claim(PhotoCache& cache, std::unordered_set<Key, KeyHash>& pending, const Key& key)
      : cache_(cache), pending_(pending), key_(key) {}
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() {
    std::lock_guard lock(cache_.mutex_);
    pending_.erase(key_);
    cache_.made_.notify_all();
  }

 private:
  PhotoCache& cache_;
  std::unordered_set<Key, KeyHash>& pending_;
  Key key_;
};

std::shared_ptr<const RgbaBitmap> PhotoCache::lookup(const Key& key, bool& found) {
  std::unique_lock lock(mutex_);
  made_.wait(lock, [&] { return !pending_bitmaps_.contains(key); });
  auto it = index_.find(key);
  found = it != index_.end();
  if (!found) {
    pending_bitmaps_.insert(key);  // ours to make: the caller holds a Claim until it is stored
    return nullptr;
  }
  lru_.splice(lru_.begin(), lru_, it->second);
  return it->second->bitmap;
}

std::shared_ptr<const RgbaBitmap> PhotoCache::insert(const Key& key, const ImageData& data,
                                                     std::shared_ptr<const RgbaBitmap> bitmap) {
  const std::size_t cost = kEntryOverhead + (bitmap ? bitmap->pixels.size() : 0);
  std::lock_guard lock(mutex_);
  if (auto it = index_.find(key); it != index_.end()) {
    // Another thread got here first: share its result.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->bitmap;
  }
  if (cost > budget_) return bitmap;  // too large to keep; the caller still gets it
  evict_to(budget_ - cost);
  lru_.push_front(Entry{key, data.shared(), bitmap, nullptr, cost});
  index_.emplace(key, lru_.begin());
  used_ += cost;
  return bitmap;
}

void PhotoCache::evict_keeping_front() {
  while (used_ > budget_ && lru_.size() > 1) {
    used_ -= lru_.back().cost;
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

void PhotoCache::evict_to(std::size_t budget) {
  while (used_ > budget && !lru_.empty()) {
    used_ -= lru_.back().cost;
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

PhotoCache::Key PhotoCache::key_for(const ImageData& data, std::uint32_t target_width, std::uint32_t target_height,
                                    const ImageAdjustments* adjustments) const {
  Key key;
  key.identity = data.identity();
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
  const Key key = key_for(data, target_width, target_height, nullptr);
  bool found = false;
  auto hit = lookup(key, found);
  if (found) return hit;
  const Claim claim(*this, pending_bitmaps_, key);
  try {
    auto bitmap = decode_image_bytes(data.bytes(), target_width, target_height);
    std::shared_ptr<const RgbaBitmap> shared;
    if (bitmap) shared = std::make_shared<const RgbaBitmap>(std::move(*bitmap));
    return insert(key, data, std::move(shared));
  } catch (const std::bad_alloc&) {
    return nullptr;  // out of memory: nothing now, and nothing cached, so a later call retries
  }
}

std::shared_ptr<const RgbaBitmap> PhotoCache::adjusted(const ImageData& data, std::uint32_t target_width,
                                                       std::uint32_t target_height,
                                                       const ImageAdjustments& adjustments) {
  if (adjustments_are_identity(adjustments)) return decoded(data, target_width, target_height);
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, &adjustments);
  bool found = false;
  auto hit = lookup(key, found);
  if (found) return hit;
  const Claim claim(*this, pending_bitmaps_, key);
  auto source = decoded(data, target_width, target_height);
  if (!source) return nullptr;
  try {
    auto result = std::make_shared<const RgbaBitmap>(apply_image_adjustments(*source, adjustments));
    return insert(key, data, std::move(result));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<const PremultipliedPhoto> PhotoCache::premultiplied(const ImageData& data, std::uint32_t target_width,
                                                                    std::uint32_t target_height,
                                                                    const ImageAdjustments* adjustments) {
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, adjustments);
  {
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] { return !pending_premultiplied_.contains(key); });
    if (auto it = index_.find(key); it != index_.end() && it->second->premultiplied) {
      lru_.splice(lru_.begin(), lru_, it->second);
      return it->second->premultiplied;
    }
    pending_premultiplied_.insert(key);
  }
  const Claim claim(*this, pending_premultiplied_, key);
  auto bitmap = adjustments ? adjusted(data, target_width, target_height, *adjustments)
                            : decoded(data, target_width, target_height);
  if (!bitmap) return nullptr;
  std::shared_ptr<const PremultipliedPhoto> photo;
  try {
    auto made = premultiply(*bitmap);
    if (!made) return nullptr;
    photo = std::make_shared<const PremultipliedPhoto>(std::move(*made));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  auto it = index_.find(key);
  if (it == index_.end()) return photo;  // not kept (too large, or already evicted): used once
  Entry& entry = *it->second;
  if (entry.premultiplied) return entry.premultiplied;  // another thread got here first
  const std::size_t cost = photo->byte_size();
  if (entry.cost + cost > budget_) return photo;
  lru_.splice(lru_.begin(), lru_, it->second);
  entry.premultiplied = photo;
  entry.cost += cost;
  used_ += cost;
  evict_keeping_front();
  return photo;
}

void PhotoCache::decode_all(std::span<const ImageData* const> photos, std::uint32_t target_width,
                            std::uint32_t target_height) {
  parallel_for_each_index(photos.size(), [&](std::size_t i) {
    if (photos[i]) (void)decoded(*photos[i], target_width, target_height);
  });
}

void PhotoCache::clear() {
  std::lock_guard lock(mutex_);
  index_.clear();
  lru_.clear();
  used_ = 0;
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
  static PhotoCache cache;
  return cache;
}

}  // namespace vantrel
