/*
 * Decodes photos on demand and keeps the results within a byte budget, dropping the least recently
 * used first. Each getter builds a Key and gives fetch a function that makes the value; fetch
 * answers from the list, waits for a thread already making that key, or makes it with the mutex
 * released. Making one form may ask for a simpler one (premultiplied from adjusted, adjusted from
 * decoded) through fetch again, so getters must not be called with the lock held. Pins keep
 * entries from eviction until release. index_, lru_ and the byte counts change together under
 * mutex_.
 */
#include "image/photo_cache.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>

#include "image/image_decode.h"
#include "image/image_reduce.h"
#include "image/svg_rasterize.h"
#include "util/parallel_for.h"
#include "util/physical_memory.h"

namespace vantrel {
namespace {

// Per-entry bookkeeping beside the pixels, so that failed decodes also count.
constexpr std::size_t kEntryOverhead = 256;

// Floats compare by their bits: NaN settings must find their own entry again.
bool same_adjustments(const ImageAdjustments& a, const ImageAdjustments& b) {
  // So 0.0 and -0.0 differ and get separate entries. KeyHash hashes the same bits, which keeps
  // equal keys at equal hashes.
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

std::optional<PremultipliedPhoto> make_premultiplied_photo(std::span<const std::uint8_t> bytes,
                                                           std::uint32_t target_width, std::uint32_t target_height,
                                                           const ImageAdjustments* adjustments) {
  // Without adjustments the decoder is asked for premultiplied pixels directly. Otherwise the
  // adjustments must see straight colours, so they run before the alpha is multiplied in.
  if (!adjustments || adjustments_are_identity(*adjustments))
    return decode_image_premultiplied(bytes, target_width, target_height);
  auto bitmap = decode_image_bytes(bytes, target_width, target_height);
  if (!bitmap) return std::nullopt;
  return premultiply_in_place(apply_image_adjustments(std::move(*bitmap), *adjustments));
}

bool adjustments_are_identity(const ImageAdjustments& a) {
  // The same threshold as in the named filters, with NaN counted as off, so a filter that would
  // change nothing does not cost an entry of its own.
  const bool filter_off = a.filter == ImageFilter::None || !(a.filter_intensity > 0.001f);
  // Only the low two bits of the turns count: four quarter turns are none.
  return (a.quarter_turns & 3u) == 0 && !a.flip_horizontal && !a.flip_vertical && !a.instant_alpha &&
         tone_is_neutral(a.exposure, a.contrast, a.saturation, a.warmth) && filter_off;
}

// Without has_adjustments the contents of adjustments are ignored; KeyHash skips them in the same
// case, as equal keys must hash alike.
bool PhotoCache::Key::operator==(const Key& o) const {
  return identity == o.identity && target_width == o.target_width && target_height == o.target_height &&
         form == o.form && reduced_side == o.reduced_side && scaled_decode == o.scaled_decode &&
         has_adjustments == o.has_adjustments &&
         (!has_adjustments || same_adjustments(adjustments, o.adjustments));
}

std::size_t PhotoCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>{}(k.identity);
  // Width and height each take their own half of the word, so 100 x 200 and 200 x 100 are mixed in
  // as different values.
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

std::size_t PhotoCache::shared_budget_bytes() {
  const std::uint64_t share = physical_memory_bytes() / kSharedBudgetShareOfMemory;
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(share, kSharedBudgetFloor, kSharedBudgetCap));
}

template <class Make>
PhotoCache::Value PhotoCache::fetch(const Key& key, const ImageData& data, bool keep, PhotoPins* pins, Make&& make) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (auto it = index_.find(key); it != index_.end()) {
      // Marks the entry as most recently used. splice relinks the node without moving it, so the
      // iterator stored in index_ stays valid.
      lru_.splice(lru_.begin(), lru_, it->second);
      if (pins) pin_locked(*it->second, *pins);
      return it->second->value;
    }
    auto pending = pending_.find(key);
    if (pending == pending_.end()) break;
    // Another thread is making it (the workers of an export start on pages with the same photos).
    const std::shared_ptr<Making> making = pending->second;
    made_.wait(lock, [&] { return making->done; });
    // A value that was not kept can be had only from Making, and it comes without a pin, since
    // there is no entry to pin.
    if (making->handed) return making->value;
    // Kept (found above on the next turn), or its maker ran out of memory: then made here.
  }
  const auto making = std::make_shared<Making>();
  // The lock has been held since the lookup, so no second thread can claim the same key in
  // between.
  pending_.emplace(key, making);
  // However the making ends, the claim goes and the waiters are woken (under the lock).
  struct Finish {
    PhotoCache& cache;
    const Key& key;
    Making& making;
    std::unique_lock<std::mutex>& lock;
    // Also runs when make throws something other than bad_alloc, with the lock still released;
    // hence the check. Without this, threads waiting on the key would sleep for ever.
    ~Finish() {
      if (!lock.owns_lock()) lock.lock();
      cache.pending_.erase(key);
      making.done = true;
      cache.made_.notify_all();
    }
  } finish{*this, key, *making, lock};
  // Making runs unlocked, so other photos are served meanwhile and make may call fetch for another
  // key. Asking for its own key would wait on itself.
  lock.unlock();
  Value value;
  bool made = true;
  try {
    value = make();
  } catch (const std::bad_alloc&) {
    made = false;  // out of memory: nothing now, and nothing kept, so a later call retries
  }
  lock.lock();
  // Waiters find a kept value in index_; one that was not kept reaches them through Making. After
  // a failed allocation neither happens, and a waiter goes round the loop and makes the value
  // itself.
  if (made && !(keep && keep_locked(key, data, value, pins))) {
    making->handed = true;
    making->value = value;
  }
  return value;
}

bool PhotoCache::keep_locked(const Key& key, const ImageData& data, const Value& value, PhotoPins* pins) {
  // A failed decode has neither form and costs just the overhead, so it can be remembered instead
  // of being tried again on each call.
  const std::size_t cost = kEntryOverhead + (value.bitmap ? value.bitmap->pixels.size() : 0) +
                           (value.photo ? value.photo->byte_size() : 0);
  // Too large to keep, or no room beside the pinned entries: the caller still gets it, and nothing
  // is evicted for it.
  if (cost > budget_ || pinned_bytes_ + cost > budget_) return false;
  // Cannot underflow after the test above, which also ensures that evicting unpinned entries is
  // enough: with budget 100, pinned 60 and cost 30, eviction goes down to 70 and the new entry
  // fits.
  evict_to(budget_ - cost);
  // The entry takes a share in the encoded data, which drop_unreferenced counts. The fresh serial
  // tells it from an earlier entry with the same key.
  lru_.push_front(Entry{key, data.shared(), value, cost, next_serial_++, 0});
  index_.emplace(key, lru_.begin());
  used_ += cost;
  peak_ = std::max(peak_, used_);
  if (pins) pin_locked(lru_.front(), *pins);
  return true;
}

// One PhotoPins counts once per entry however often it asks, so release takes back exactly one.
// Only the first pin on an entry adds its cost to pinned_bytes_.
void PhotoCache::pin_locked(Entry& entry, PhotoPins& pins) {
  for (const PhotoPins::Held& held : pins.held_)
    if (held.serial == entry.serial) return;
  // Recorded before the counts change: if the list of holds cannot grow, the exception leaves the
  // entry's pins as they were.
  pins.held_.push_back({entry.key, entry.serial});
  if (entry.pins++ == 0) {
    ++pinned_;
    pinned_bytes_ += entry.cost;
  }
}

void PhotoCache::release(PhotoPins& pins) {
  std::lock_guard lock(mutex_);
  for (const PhotoPins::Held& held : pins.held_) {
    auto it = index_.find(held.key);
    // The serial protects a new entry made under the same key after a clear: taking a pin off that
    // one would undo someone else's hold.
    if (it == index_.end() || it->second->serial != held.serial) continue;  // cleared meanwhile
    if (--it->second->pins == 0) {
      --pinned_;
      pinned_bytes_ -= it->second->cost;
    }
  }
  pins.held_.clear();
  evict_to(budget_);  // a budget lowered while they were pinned
}

// Walks from the least recently used end to the front and passes over pinned entries, so used_ can
// stay above the budget when pins hold the rest.
void PhotoCache::evict_to(std::size_t budget) {
  for (auto it = lru_.end(); used_ > budget && it != lru_.begin();) {
    --it;
    if (it->pins > 0) continue;
    used_ -= it->cost;
    // The index goes first, because the key it is looked up by lives in the list entry. lru_.erase
    // then returns the entry after the removed one, and the next --it lands on the one before it.
    index_.erase(it->key);
    it = lru_.erase(it);
  }
}

PhotoCache::Key PhotoCache::key_for(const ImageData& data, std::uint32_t target_width, std::uint32_t target_height,
                                    const ImageAdjustments* adjustments, Form form) {
  Key key;
  key.identity = data.identity();
  key.form = form;
  // The target size enters the key only for SVG, so requests for a raster photo at different sizes
  // share one entry.
  if (looks_like_svg(data.bytes())) {
    key.target_width = target_width;
    key.target_height = target_height;
  }
  // Identity settings are left out, so such a request finds the entry of the unadjusted photo.
  if (adjustments && !adjustments_are_identity(*adjustments)) {
    key.has_adjustments = true;
    key.adjustments = *adjustments;
  }
  return key;
}

// Gives the key that premultiplied looks up for the same request. request.data must be set.
PhotoCache::Key PhotoCache::premultiplied_key(const PhotoRequest& request) {
  const ImageAdjustments* adjustments = request.adjustments ? &*request.adjustments : nullptr;
  return key_for(*request.data, request.target_width, request.target_height, adjustments, Form::Premultiplied);
}

// Estimates from the header, without decoding, what premultiplied would add to the cache: 4000 x
// 3000 costs 48,000,000 + 256 bytes. A file whose size cannot be told counts like a failed decode,
// at the overhead alone.
std::size_t PhotoCache::premultiplied_cost(const PhotoRequest& request) {
  if (!request.data || request.data->empty()) return kEntryOverhead;
  const auto size = decoded_size_from_header(request.data->bytes(), request.target_width, request.target_height);
  if (!size) return kEntryOverhead;
  return kEntryOverhead + static_cast<std::size_t>(size->width) * size->height * 4;
}

std::shared_ptr<const RgbaBitmap> PhotoCache::decoded(const ImageData& data, std::uint32_t target_width,
                                                      std::uint32_t target_height) {
  if (data.empty()) return nullptr;
  const Key key = key_for(data, target_width, target_height, nullptr, Form::Straight);
  // Kept only when keep_straight_ is set; otherwise the bitmap lives as long as the pointers
  // handed out.
  return fetch(key, data, keep_straight_, nullptr, [&] {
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
  return fetch(key, data, keep_straight_, nullptr, [&] {
           Value v;
           // Goes through the cache itself, so when straight forms are kept, several adjustments
           // of one photo can share a single decode. The source is shared and const; the adjusted
           // pixels are a new bitmap.
           if (auto source = decoded(data, target_width, target_height))
             v.bitmap = std::make_shared<const RgbaBitmap>(apply_image_adjustments(*source, adjustments));
           return v;
         })
      .bitmap;
}

std::shared_ptr<const PremultipliedPhoto> PhotoCache::premultiplied(const ImageData& data, std::uint32_t target_width,
                                                                    std::uint32_t target_height,
                                                                    const ImageAdjustments* adjustments,
                                                                    PhotoPins* pins) {
  if (data.empty()) return nullptr;
  if (adjustments && adjustments_are_identity(*adjustments)) adjustments = nullptr;
  const Key key = key_for(data, target_width, target_height, adjustments, Form::Premultiplied);
  return fetch(key, data, true, pins, [&] {
           Value v;
           std::optional<PremultipliedPhoto> photo;
           if (keep_straight_) {
             // The straight forms are kept too (the interface draws them): premultiplied from them.
             auto bitmap = adjustments ? adjusted(data, target_width, target_height, *adjustments)
                                       : decoded(data, target_width, target_height);
             if (bitmap) photo = premultiply(*bitmap);
           } else {
             photo = make_premultiplied_photo(data.bytes(), target_width, target_height, adjustments);
           }
           if (photo) v.photo = std::make_shared<const PremultipliedPhoto>(std::move(*photo));
           return v;
         })
      .photo;
}

std::shared_ptr<const PremultipliedPhoto> PhotoCache::premultiplied(const PhotoRequest& request, PhotoPins* pins) {
  if (!request.data) return nullptr;
  return premultiplied(*request.data, request.target_width, request.target_height,
                       request.adjustments ? &*request.adjustments : nullptr, pins);
}

void PhotoCache::decode_all(std::span<const ImageData* const> photos, std::uint32_t target_width,
                            std::uint32_t target_height) {
  // The results are discarded; what remains is the entries that decoded keeps. Null pointers are
  // skipped, and if a photo is listed twice, the second call waits in fetch or finds the entry
  // instead of decoding alongside the first.
  parallel_for_each_index(photos.size(), [&](std::size_t i) {
    if (photos[i]) (void)decoded(*photos[i], target_width, target_height);
  });
}

std::shared_ptr<const RgbaBitmap> PhotoCache::reduced(const ImageData& data, std::uint32_t target_width,
                                                      std::uint32_t target_height) {
  if (data.empty()) return nullptr;
  Key key = key_for(data, target_width, target_height, nullptr, Form::Straight);
  // Sets the copy apart from the full decode of the same photo, which has the same key otherwise.
  key.reduced_side = kReducedPhotoSide;
  return fetch(key, data, keep_straight_, nullptr, [&] {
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
  // Separates this from the entry of reduced, which can have the same side but is shrunk from a
  // full decode, so the pixels may differ.
  key.scaled_decode = true;
  return fetch(key, data, keep_straight_, nullptr, [&] {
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
  // Clamped before the key is built, so all requests above kReducedPhotoSide share one entry.
  side = std::min(side, kReducedPhotoSide);
  Key key = key_for(data, side, side, adjustments, Form::Premultiplied);
  key.reduced_side = side;
  return fetch(key, data, true, nullptr, [&] {
           Value v;
           std::optional<PremultipliedPhoto> photo;
           // Adjustments run on source's kReducedPhotoSide copy whatever side is asked for, and
           // only then is the result fitted to side. A raster copy's key does not hold side, so
           // several sizes can share it. has_adjustments also implies that adjustments is not
           // null.
           if (key.has_adjustments) {
             std::shared_ptr<const RgbaBitmap> copy = source.scaled_copy(data, kReducedPhotoSide, side);
             if (!copy) return v;
             photo = premultiply_in_place(reduce_to_fit(apply_image_adjustments(*copy, *adjustments), side));
           } else {
             // Decoded at the reduction this side needs; no larger copy is made or kept for it.
             std::optional<RgbaBitmap> copy = decode_image_reduced(data.bytes(), side, side, side);
             if (!copy) return v;
             photo = premultiply_in_place(std::move(*copy));
           }
           if (photo) v.photo = std::make_shared<const PremultipliedPhoto>(std::move(*photo));
           return v;
         })
      .photo;
}

void PhotoCache::drop_unreferenced(std::initializer_list<PhotoCache*> caches) {
  // Nothing else ever holds two of these locks, so taking them in the order given is safe.
  std::vector<std::unique_lock<std::mutex>> locks;
  // The caches must be distinct, since one thread cannot lock a std::mutex twice. All stay locked
  // to the end, so no cache gains or loses an entry between the counting and the dropping.
  for (PhotoCache* cache : caches) locks.emplace_back(cache->mutex_);
  // The caches' own holds on each buffer; any hold beyond them is someone else's.
  std::unordered_map<const void*, long> held;
  for (PhotoCache* cache : caches)
    for (const Entry& entry : cache->lru_)
      if (entry.bytes_owner) ++held[entry.bytes_owner.get()];
  // With three entries on one buffer, a use count of 3 means nobody else holds it, and 4 means
  // someone does and the entries stay. Erasing lowers the use count but not held, so the later
  // entries of a dropped buffer still pass the test.
  for (PhotoCache* cache : caches) {
    for (auto it = cache->lru_.begin(); it != cache->lru_.end();) {
      // A pinned entry is being drawn from: it goes when its pins do.
      if (it->pins == 0 && it->bytes_owner && it->bytes_owner.use_count() <= held[it->bytes_owner.get()]) {
        cache->used_ -= it->cost;
        cache->index_.erase(it->key);
        it = cache->lru_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Drops pinned entries too. Photos already handed out live on through their shared pointers, and
// next_serial_ is not reset, so release can recognise stale pins.
void PhotoCache::clear() {
  std::lock_guard lock(mutex_);
  index_.clear();
  lru_.clear();
  used_ = 0;
  pinned_ = 0;
  pinned_bytes_ = 0;
}

void PhotoCache::drop_unpinned() {
  std::lock_guard lock(mutex_);
  // A budget of 0 evicts everything but the pinned entries; budget_ itself does not change.
  evict_to(0);
}

std::size_t PhotoCache::release_unheld() {
  std::list<Entry> released;  // freed after the lock is let go
  {
    std::lock_guard lock(mutex_);
    for (auto it = lru_.begin(); it != lru_.end();) {
      const Value& v = it->value;
      // Copies are handed out under this lock, so a count of one means only this entry holds it.
      const bool held = it->pins > 0 || (v.bitmap && v.bitmap.use_count() > 1) || (v.photo && v.photo.use_count() > 1);
      // An entry with neither form is a remembered failure: it holds no pixels to free, and
      // dropping it would mean trying that file again.
      if (held || (!v.bitmap && !v.photo)) {
        ++it;
        continue;
      }
      used_ -= it->cost;
      index_.erase(it->key);
      // Taken before the splice, after which it belongs to released and its successor would be
      // that list's end.
      auto next = std::next(it);
      released.splice(released.end(), lru_, it);
      it = next;
    }
  }
  // The sum includes each entry's overhead, so it matches what was taken off used_.
  std::size_t bytes = 0;
  for (const Entry& e : released) bytes += e.cost;
  return bytes;
}

void PhotoCache::set_budget(std::size_t budget_bytes) {
  std::lock_guard lock(mutex_);
  // Pinned entries may keep used_ above the new budget until release evicts again.
  budget_ = budget_bytes;
  evict_to(budget_);
}

std::size_t PhotoCache::budget() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

std::size_t PhotoCache::bytes_used() const {
  std::lock_guard lock(mutex_);
  return used_;
}

// The highest used_ reached so far; neither clear nor eviction lowers it.
std::size_t PhotoCache::peak_bytes_used() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

std::size_t PhotoCache::entry_count() const {
  std::lock_guard lock(mutex_);
  return lru_.size();
}

std::size_t PhotoCache::pinned_count() const {
  std::lock_guard lock(mutex_);
  return pinned_;
}

// Made on first use; C++ runs the initialiser of a local static once even when several threads
// arrive together.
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
