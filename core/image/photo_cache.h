// A bounded, thread-safe cache of decoded and adjusted photos, so the page renderer,
// thumbnails and previews do not decode and adjust the same photo again. Results are
// exactly those of decode_image_bytes and apply_image_adjustments.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "image/image_adjustments.h"
#include "image/premultiplied_photo.h"
#include "image/rgba_bitmap.h"
#include "model/image_data.h"

namespace vantrel {

// Least recently used entries go first once the pixel bytes exceed the budget. Decoding
// and adjusting run outside the lock; a thread asking for an entry that another thread is
// making waits for that result rather than making it again.
class PhotoCache {
 public:
  // Our own choice: room for a few large photos with their adjusted forms.
  static constexpr std::size_t kDefaultBudgetBytes = 768u * 1024 * 1024;

  // With `keep_straight` off only the premultiplied forms are kept (a render-only cache, such as
  // an export's, needs no other); decoded() and adjusted() then compute without keeping.
  explicit PhotoCache(std::size_t budget_bytes = kDefaultBudgetBytes, bool keep_straight = true)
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
  // premultiply(bitmap) of that bitmap; nullptr when the bytes do not decode.
  std::shared_ptr<const PremultipliedPhoto> premultiplied(const ImageData& data, std::uint32_t target_width,
                                                          std::uint32_t target_height,
                                                          const ImageAdjustments* adjustments);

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

  void clear();
  // Drops every decoded or adjusted photo that nothing but the cache holds (a program at rest
  // keeps none it does not show); entries still in use, and remembered failures, stay.
  // Returns the bytes let go.
  std::size_t release_unheld();
  void set_budget(std::size_t budget_bytes);
  std::size_t bytes_used() const;
  std::size_t entry_count() const;

 private:
  enum class Form : std::uint8_t { Straight, Premultiplied };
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
  };

  Key key_for(const ImageData& data, std::uint32_t target_width, std::uint32_t target_height,
              const ImageAdjustments* adjustments, Form form) const;
  // decode_image_reduced(data, fit_side, target, target), kept in straight form.
  std::shared_ptr<const RgbaBitmap> scaled_copy(const ImageData& data, std::uint32_t fit_side, std::uint32_t target);
  class Claim;
  // The value of `key`: found, or made by `make` outside the lock and kept when `keep` (and it fits).
  // While one thread makes a value, others asking for the same key wait for it. A failed result
  // (an empty value) is kept too, so the same bytes are not tried again; running out of memory
  // while making keeps nothing.
  template <class Make>
  Value fetch(const Key& key, const ImageData& data, bool keep, Make&& make);
  void evict_to(std::size_t budget);  // caller holds mutex_

  mutable std::mutex mutex_;
  std::size_t budget_;
  const bool keep_straight_;
  std::size_t used_ = 0;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::unordered_set<Key, KeyHash> pending_;  // being made by some thread
  std::condition_variable made_;              // a pending value was finished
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

}  // namespace vantrel
