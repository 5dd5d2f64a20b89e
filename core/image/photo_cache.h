// A bounded, thread-safe cache of decoded and adjusted photos, so the page renderer,
// thumbnails and previews do not decode and adjust the same photo again. Results are
// exactly those of decode_image_bytes and apply_image_adjustments. Work that draws several
// photos pins them (PhotoPins), so that it never evicts what it is about to draw again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "image/image_adjustments.h"
#include "image/premultiplied_photo.h"
#include "image/rgba_bitmap.h"
#include "model/image_data.h"

namespace vantrel {

class PhotoPins;

// What one drawing asks of the cache: a photo's bytes decoded for a target size (only an SVG's
// result depends on it), with a panel's adjustments, or none (a balloon's pasted image).
struct PhotoRequest {
  const ImageData* data = nullptr;
  std::uint32_t target_width = 0, target_height = 0;
  std::optional<ImageAdjustments> adjustments;
};

// Least recently used entries go first once the pixel bytes would exceed the budget, but never a
// pinned one: a value that does not fit beside the pinned entries is handed out without being
// kept, so the bytes kept never exceed the budget. Decoding and adjusting run outside the lock; a
// thread asking for an entry that another thread is making waits for that result rather than
// making it again (and gets it even when it was not kept).
class PhotoCache {
 public:
  // Our choice for the process-wide cache: an eighth of physical memory, at least the floor (room
  // for a few large photos with their adjusted forms) and at most the cap (a large project's photos
  // on a large machine), so that a page of many photos fits whole and a warm render decodes nothing.
  static constexpr std::size_t kSharedBudgetFloor = std::size_t{512} << 20;
  static constexpr std::size_t kSharedBudgetCap = std::size_t{4} << 30;
  static constexpr unsigned kSharedBudgetShareOfMemory = 8;
  // That budget on this machine.
  static std::size_t shared_budget_bytes();

  // With `keep_straight` off only the premultiplied forms are kept (a render-only cache, such as
  // an export's, needs no other); decoded() and adjusted() then compute without keeping, and the
  // premultiplied forms are made without a straight copy held beside them.
  explicit PhotoCache(std::size_t budget_bytes = shared_budget_bytes(), bool keep_straight = true)
      : budget_(budget_bytes), keep_straight_(keep_straight) {}

  // decode_image_bytes(data, target) shared; nullptr when the bytes do not decode.
  // The target only takes part in the key for SVG (raster photos decode at their own size).
  std::shared_ptr<const RgbaBitmap> decoded(const ImageData& data, std::uint32_t target_width,
                                            std::uint32_t target_height);
  // apply_image_adjustments(decoded(...), adjustments); nullptr when the bytes do not decode.
  // Settings that change nothing return the decoded bitmap itself.
  std::shared_ptr<const RgbaBitmap> adjusted(const ImageData& data, std::uint32_t target_width,
                                             std::uint32_t target_height, const ImageAdjustments& adjustments);

  // The photo of decoded(...) (adjustments null) or adjusted(...), premultiplied for drawing: made
  // once and kept as an entry of its own, so renders do not convert it again. Exactly
  // premultiply(bitmap) of that bitmap; nullptr when the bytes do not decode. With `pins` the entry
  // stays pinned by them.
  std::shared_ptr<const PremultipliedPhoto> premultiplied(const ImageData& data, std::uint32_t target_width,
                                                          std::uint32_t target_height,
                                                          const ImageAdjustments* adjustments,
                                                          PhotoPins* pins = nullptr);
  std::shared_ptr<const PremultipliedPhoto> premultiplied(const PhotoRequest& request, PhotoPins* pins = nullptr);

  // The bytes premultiplied(request) keeps in a render-only cache, from the image's header alone
  // (nothing is decoded): its pixels and the entry's bookkeeping; the bookkeeping alone when the
  // header does not tell.
  static std::size_t premultiplied_cost(const PhotoRequest& request);

  // decoded(...) of every photo, several at once on threads of their own (a page's photos at
  // start-up), so that the calls that follow find them. The same results as one by one.
  void decode_all(std::span<const ImageData* const> photos, std::uint32_t target_width,
                  std::uint32_t target_height);

  // ---- Reduced copies, for the interface's drawings that show a photo small (exports never use them)
  // The canvas's copy: reduce_to_fit(decode_image_bytes(data, target), kReducedPhotoSide), exactly
  // (decoded at its own size; only the copy is kept). The target only counts for SVG, as above.
  std::shared_ptr<const RgbaBitmap> reduced(const ImageData& data, std::uint32_t target_width,
                                            std::uint32_t target_height);
  // The copy that renders at reduced detail draw (thumbnails, canvas pictures), made by
  // decode_image_reduced, so a large JPEG is decoded at a libjpeg reduction, never at its full
  // size: the photo fitted within `side` (at most kReducedPhotoSide; SVG rasterized into a `side`
  // box), premultiplied; kept in this cache. With adjustments, the photo is fitted within
  // kReducedPhotoSide, adjusted, then fitted within `side`: the looks that depend on the image's
  // size (halftone cells, edges) stay as the canvas shows them; that copy is kept in `source`, so
  // other settings of the same photo decode nothing. nullptr when the bytes do not decode.
  std::shared_ptr<const PremultipliedPhoto> reduced_premultiplied(const ImageData& data, std::uint32_t side,
                                                                  const ImageAdjustments* adjustments,
                                                                  PhotoCache& source);

  // Drops the entries of photos that nothing but these caches holds any more (gone from the
  // project and its undo history), so that cached copies never keep image bytes alive for long.
  static void drop_unreferenced(std::initializer_list<PhotoCache*> caches);

  // Drops every decoded or adjusted photo that nothing but the cache holds (a program at rest
  // keeps none it does not show); entries still in use (pinned ones too), and remembered failures, stay.
  // Returns the bytes let go.
  std::size_t release_unheld();

  // Drops every entry, pinned ones too (their pins then hold nothing).
  void clear();
  // Drops every entry that is not pinned (work that will ask for nothing again gives its memory back).
  void drop_unpinned();
  // A smaller budget evicts what is not pinned at once, the pinned rest when it is released.
  void set_budget(std::size_t budget_bytes);
  std::size_t budget() const;
  std::size_t bytes_used() const;
  std::size_t peak_bytes_used() const;  // the most bytes kept at any one time
  std::size_t entry_count() const;
  std::size_t pinned_count() const;  // entries pinned by at least one PhotoPins

  enum class Form : std::uint8_t { Straight, Premultiplied };
  // The identity of an entry: the bytes' identity, the decode size (SVG only), the adjustments
  // that change something, and the form. Requests with equal keys share one entry.
  struct Key {
    const void* identity = nullptr;
    std::uint32_t target_width = 0, target_height = 0;
    bool has_adjustments = false;
    ImageAdjustments adjustments;
    Form form = Form::Straight;
    std::uint32_t reduced_side = 0;  // 0: at full size
    bool scaled_decode = false;      // reduced by decode_image_reduced rather than from the full decode
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  static Key key_for(const ImageData& data, std::uint32_t target_width, std::uint32_t target_height,
                     const ImageAdjustments* adjustments, Form form);
  static Key premultiplied_key(const PhotoRequest& request);

 private:
  friend class PhotoPins;
  // One form of one photo: `bitmap` for the straight form, `photo` for the premultiplied one.
  struct Value {
    std::shared_ptr<const RgbaBitmap> bitmap;
    std::shared_ptr<const PremultipliedPhoto> photo;
  };
  struct Entry {
    Key key;
    // Keeps the bytes alive, so their identity cannot be reused by other bytes while cached.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_owner;
    Value value;
    std::size_t cost = 0;
    std::uint64_t serial = 0;  // tells this entry from a later one of the same key
    std::size_t pins = 0;      // PhotoPins holding it
  };
  // A value being made by one thread, which the threads waiting for it are handed when it is done.
  struct Making {
    bool done = false;
    bool handed = false;  // made but not kept: `value` is the result
    Value value;
  };

  // decode_image_reduced(data, fit_side, target, target), kept in straight form.
  std::shared_ptr<const RgbaBitmap> scaled_copy(const ImageData& data, std::uint32_t fit_side, std::uint32_t target);
  // The value of `key`: found, or made by `make` outside the lock and kept when `keep` (and it fits).
  // While one thread makes a value, others asking for the same key wait for it. A failed result
  // (an empty value) is kept too, so the same bytes are not tried again; running out of memory
  // while making keeps nothing and hands nothing on.
  template <class Make>
  Value fetch(const Key& key, const ImageData& data, bool keep, PhotoPins* pins, Make&& make);
  bool keep_locked(const Key& key, const ImageData& data, const Value& value, PhotoPins* pins);
  void pin_locked(Entry& entry, PhotoPins& pins);
  void release(PhotoPins& pins);
  void evict_to(std::size_t budget);  // caller holds mutex_; pinned entries stay

  mutable std::mutex mutex_;
  std::size_t budget_;
  const bool keep_straight_;
  std::size_t used_ = 0;
  std::size_t peak_ = 0;
  std::size_t pinned_ = 0;        // entries pinned
  std::size_t pinned_bytes_ = 0;  // and their bytes
  std::uint64_t next_serial_ = 1;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::unordered_map<Key, std::shared_ptr<Making>, KeyHash> pending_;  // being made by some thread
  std::condition_variable made_;                                       // a pending value was finished
};

// The entries one piece of work draws from (a page render; an export's pages, from preparing their
// photos until their renders end): while pinned, none of them is evicted. All are released
// together, by release() or when the pins go. Any thread may pin into one (the cache's lock guards
// it); it must not outlive its cache.
class PhotoPins {
 public:
  explicit PhotoPins(PhotoCache& cache) : cache_(&cache) {}
  ~PhotoPins() { release(); }
  PhotoPins(const PhotoPins&) = delete;
  PhotoPins& operator=(const PhotoPins&) = delete;

  PhotoCache& cache() const { return *cache_; }
  // cache().premultiplied(request, this).
  std::shared_ptr<const PremultipliedPhoto> premultiplied(const PhotoRequest& request) {
    return cache_->premultiplied(request, this);
  }
  void release() { cache_->release(*this); }

 private:
  friend class PhotoCache;
  struct Held {
    PhotoCache::Key key;
    std::uint64_t serial = 0;
  };
  PhotoCache* cache_;
  std::vector<Held> held_;  // guarded by the cache's lock
};

// The process-wide cache that the renderer, thumbnails and previews share.
PhotoCache& shared_photo_cache();

// The side of the reduced copies (the canvas's), and of the page thumbnails' small copies.
inline constexpr std::uint32_t kReducedPhotoSide = 1200;
inline constexpr std::uint32_t kSmallPhotoSide = 256;
// The process-wide cache of the small copies, with a budget of its own so that large photos in
// the shared cache never push them out: every photo of a large project keeps its small copy.
PhotoCache& small_photo_cache();

// True when the settings leave a photo exactly as decoded.
bool adjustments_are_identity(const ImageAdjustments& adjustments);

// The photo decoded for drawing at the target size, adjusted (none or identity adjustments leave it
// as decoded) and premultiplied, with one buffer: what the cache keeps, made without it.
// Throws std::bad_alloc.
std::optional<PremultipliedPhoto> make_premultiplied_photo(std::span<const std::uint8_t> bytes,
                                                           std::uint32_t target_width, std::uint32_t target_height,
                                                           const ImageAdjustments* adjustments);

}  // namespace vantrel
