#include "image/photo_cache.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <string>
#include <thread>
#include <vector>

#include "export/jpeg_encoder.h"
#include "image/image_decode.h"
#include "image/image_reduce.h"
#include "image/premultiplied_photo.h"
#include "util/physical_memory.h"

namespace vantrel {
namespace {

ImageData webp_photo(int w, int h, std::uint8_t shade) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, shade);
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(px.data(), w, h, w * 4, &out);
  ImageData data(out, size);
  WebPFree(out);
  return data;
}

ImageData text_bytes(const std::string& s) {
  return ImageData(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(PhotoCache, SameBytesAndSettingsShareOneResult) {
  PhotoCache cache;
  const ImageData photo = webp_photo(8, 6, 90);
  const ImageData copy = photo;  // shares the buffer: same identity
  auto a = cache.decoded(photo, 64, 64);
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, *decode_image_bytes(photo.bytes(), 0, 0));
  EXPECT_EQ(cache.decoded(copy, 500, 10), a);  // raster photos ignore the target size

  ImageAdjustments sepia;
  sepia.filter = ImageFilter::Sepia;
  auto s1 = cache.adjusted(photo, 64, 64, sepia);
  ASSERT_TRUE(s1);
  EXPECT_EQ(*s1, apply_image_adjustments(*a, sepia));
  EXPECT_EQ(cache.adjusted(copy, 64, 64, sepia), s1);
  ImageAdjustments weaker = sepia;
  weaker.filter_intensity = 0.5f;
  EXPECT_NE(cache.adjusted(photo, 64, 64, weaker), s1);
  EXPECT_EQ(cache.adjusted(photo, 64, 64, ImageAdjustments{}), a);  // neutral settings: the decoded photo
  EXPECT_EQ(cache.entry_count(), 3u);

  // Equal bytes in another buffer are another identity.
  const ImageData other = webp_photo(8, 6, 90);
  EXPECT_NE(cache.decoded(other, 64, 64), a);
}

TEST(PhotoCache, SvgKeysIncludeTheTargetAndFailuresAreRemembered) {
  PhotoCache cache;
  const ImageData svg = text_bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
  auto small = cache.decoded(svg, 20, 20);
  auto large = cache.decoded(svg, 80, 80);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->width, 20u);
  EXPECT_EQ(large->width, 80u);
  EXPECT_EQ(cache.decoded(svg, 20, 20), small);

  const ImageData junk = text_bytes("not an image at all");
  EXPECT_FALSE(cache.decoded(junk, 10, 10));
  EXPECT_FALSE(cache.adjusted(junk, 10, 10, ImageAdjustments{.exposure = 1.0f}));
  EXPECT_FALSE(cache.decoded(ImageData{}, 10, 10));
}

TEST(PhotoCache, BudgetEvictsLeastRecentlyUsed) {
  const ImageData a = webp_photo(32, 32, 10), b = webp_photo(32, 32, 20), c = webp_photo(32, 32, 30);
  PhotoCache cache(3 * (32 * 32 * 4) + 100);  // room for two photos and their bookkeeping
  auto pa = cache.decoded(a, 0, 0);
  cache.decoded(b, 0, 0);
  cache.decoded(a, 0, 0);  // a is now the most recent
  cache.decoded(c, 0, 0);  // evicts b
  EXPECT_EQ(cache.entry_count(), 2u);
  EXPECT_LE(cache.bytes_used(), 3u * 32 * 32 * 4 + 100);
  EXPECT_EQ(cache.decoded(a, 0, 0), pa);
  cache.set_budget(0);
  EXPECT_EQ(cache.entry_count(), 0u);
  EXPECT_TRUE(cache.decoded(a, 0, 0));  // too large to keep, still returned
  EXPECT_EQ(cache.entry_count(), 0u);
}

TEST(PhotoCache, EntriesKeepTheirBytesAlive) {
  PhotoCache cache;
  std::weak_ptr<const std::vector<std::uint8_t>> weak;
  {
    const ImageData photo = webp_photo(4, 4, 1);
    weak = photo.shared();
    cache.decoded(photo, 0, 0);
  }
  EXPECT_FALSE(weak.expired());  // so the identity cannot be reused by other bytes
  cache.clear();
  EXPECT_TRUE(weak.expired());
}

// At rest the cache lets go of what nobody holds: a photo still shown (held by its caller)
// and a remembered failure stay; the others go, and asking again decodes anew.
TEST(PhotoCache, ReleasingTheUnheldKeepsWhatIsStillInUse) {
  PhotoCache cache;
  const ImageData shown = webp_photo(16, 16, 40), idle = webp_photo(16, 16, 50);
  const ImageData junk = text_bytes("not an image at all");
  auto held = cache.decoded(shown, 0, 0);
  auto held_photo = cache.premultiplied(shown, 0, 0, nullptr);
  std::weak_ptr<const RgbaBitmap> idle_decode = cache.decoded(idle, 0, 0);
  cache.premultiplied(idle, 0, 0, nullptr);
  EXPECT_FALSE(cache.decoded(junk, 0, 0));
  ASSERT_EQ(cache.entry_count(), 5u);
  const std::size_t before = cache.bytes_used();

  const std::size_t released = cache.release_unheld();
  EXPECT_EQ(cache.entry_count(), 3u);
  EXPECT_EQ(cache.bytes_used(), before - released);
  EXPECT_GE(released, 2u * 16 * 16 * 4);
  EXPECT_TRUE(idle_decode.expired());
  EXPECT_EQ(cache.decoded(shown, 0, 0), held);
  EXPECT_EQ(cache.premultiplied(shown, 0, 0, nullptr), held_photo);
  auto again = cache.decoded(idle, 0, 0);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *decode_image_bytes(idle.bytes(), 0, 0));
  EXPECT_EQ(cache.release_unheld(), 0u) << "what was just asked for is held by its caller";
}

TEST(PhotoCache, ConcurrentCallersGetTheSameResults) {
  PhotoCache cache;
  const ImageData photo = webp_photo(40, 30, 120);
  ImageAdjustments noir;
  noir.filter = ImageFilter::Noir;
  const RgbaBitmap expected = apply_image_adjustments(*decode_image_bytes(photo.bytes(), 0, 0), noir);
  std::vector<std::thread> threads;
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        auto r = cache.adjusted(photo, 0, 0, noir);
        ok[t] += r && *r == expected;
      }
    });
  for (auto& th : threads) th.join();
  for (int v : ok) EXPECT_EQ(v, 20);
  EXPECT_EQ(cache.entry_count(), 2u);
}

TEST(PhotoCache, PremultipliedPhotosAreConvertedOnceWithTheSameWords) {
  // Half-transparent pixels, so premultiplying changes them.
  std::vector<std::uint8_t> px(7 * 5 * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(px.data(), 7, 5, 7 * 4, &out);
  const ImageData photo(out, size);
  WebPFree(out);

  PhotoCache cache;
  auto plain = cache.premultiplied(photo, 64, 64, nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(cache.premultiplied(photo, 64, 64, nullptr), plain);  // kept, not converted again
  const auto expected = premultiply(*decode_image_bytes(photo.bytes(), 0, 0));
  ASSERT_TRUE(expected);
  EXPECT_EQ(plain->pixels, expected->pixels);
  EXPECT_EQ(plain->word(1) >> 24, px[7]);

  ImageAdjustments warm;
  warm.warmth = 0.4f;
  auto adjusted = cache.premultiplied(photo, 64, 64, &warm);
  ASSERT_TRUE(adjusted);
  EXPECT_EQ(adjusted->pixels, premultiply(*cache.adjusted(photo, 64, 64, warm))->pixels);
  EXPECT_EQ(cache.premultiplied(photo, 64, 64, &warm), adjusted);
  // Neutral settings are the plain photo.
  const ImageAdjustments neutral;
  EXPECT_EQ(cache.premultiplied(photo, 64, 64, &neutral), plain);
  EXPECT_EQ(cache.entry_count(), 4u);  // straight and premultiplied, plain and warm

  // A render-only cache keeps the premultiplied forms alone, with the same words.
  PhotoCache render_only(PhotoCache::shared_budget_bytes(), false);
  EXPECT_EQ(render_only.premultiplied(photo, 64, 64, nullptr)->pixels, plain->pixels);
  EXPECT_EQ(render_only.premultiplied(photo, 64, 64, &warm)->pixels, adjusted->pixels);
  EXPECT_EQ(render_only.entry_count(), 2u);
  EXPECT_FALSE(cache.premultiplied(text_bytes("not an image"), 64, 64, nullptr));

  // Too small a budget for the converted form: still given, not kept.
  PhotoCache tiny(300);
  auto once = tiny.premultiplied(photo, 64, 64, nullptr);
  ASSERT_TRUE(once);
  EXPECT_EQ(once->pixels, expected->pixels);
}

TEST(PhotoCache, DecodingSeveralAtOnceCachesWhatOneByOneWouldGive) {
  std::vector<ImageData> photos;
  for (int n = 0; n < 9; ++n) photos.push_back(webp_photo(5 + n, 4 + n, static_cast<std::uint8_t>(20 * n)));
  photos.push_back(text_bytes("not an image"));
  std::vector<const ImageData*> list;
  for (const auto& p : photos) list.push_back(&p);
  list.push_back(nullptr);  // skipped
  PhotoCache cache;
  cache.decode_all(list, 64, 64);
  EXPECT_EQ(cache.entry_count(), photos.size());
  for (const auto& p : photos) {
    auto cached = cache.decoded(p, 64, 64);
    auto fresh = decode_image_bytes(p.bytes(), 64, 64);
    ASSERT_EQ(static_cast<bool>(cached), static_cast<bool>(fresh));
    if (cached) {
      EXPECT_EQ(*cached, *fresh);
    }
  }
  EXPECT_EQ(cache.entry_count(), photos.size());  // all were found, none decoded again
}

// Pinned entries are never evicted: a value with no room beside them is handed out, not kept, so
// the bytes kept never pass the budget; released pins let the usual order of eviction resume.
TEST(PhotoCache, PinnedEntriesStayAndTheBudgetIsNeverPassed) {
  const ImageData a = webp_photo(32, 32, 10), b = webp_photo(32, 32, 20), c = webp_photo(32, 32, 30);
  auto request = [](const ImageData& d) { return PhotoRequest{&d, 0, 0, std::nullopt}; };
  const std::size_t one = PhotoCache::premultiplied_cost(request(a));
  PhotoCache cache(2 * one + 10, false);  // room for two
  {
    PhotoPins pins(cache);
    auto pa = pins.premultiplied(request(a));
    ASSERT_TRUE(pa);
    EXPECT_EQ(cache.bytes_used(), one);  // the cost told beforehand is what it keeps
    pins.premultiplied(request(b));
    pins.premultiplied(request(a));  // pinned once however often asked for
    EXPECT_EQ(cache.pinned_count(), 2u);
    auto pc = pins.premultiplied(request(c));
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->pixels, premultiply(*decode_image_bytes(c.bytes(), 0, 0))->pixels);
    EXPECT_EQ(cache.entry_count(), 2u);
    EXPECT_EQ(cache.premultiplied(a, 0, 0, nullptr), pa);  // still there
  }
  EXPECT_EQ(cache.pinned_count(), 0u);
  cache.premultiplied(b, 0, 0, nullptr);
  cache.premultiplied(c, 0, 0, nullptr);  // now kept, in place of the least recently used (a)
  EXPECT_EQ(cache.entry_count(), 2u);
  const std::uint64_t decodes = image_decode_counts().total();
  cache.premultiplied(b, 0, 0, nullptr);
  cache.premultiplied(c, 0, 0, nullptr);
  EXPECT_EQ(image_decode_counts().total(), decodes);
  EXPECT_LE(cache.peak_bytes_used(), cache.budget());

  // A lowered budget keeps what is pinned until it is released.
  {
    PhotoPins pins(cache);
    pins.premultiplied(request(b));
    pins.premultiplied(request(c));
    cache.set_budget(one + 10);
    EXPECT_EQ(cache.entry_count(), 2u);
  }
  EXPECT_EQ(cache.entry_count(), 1u);
  EXPECT_LE(cache.bytes_used(), one + 10);

  // Pins outlive a clear harmlessly and pin what comes after it.
  {
    PhotoPins pins(cache);
    pins.premultiplied(request(b));
    cache.clear();
    EXPECT_EQ(cache.pinned_count(), 0u);
    pins.premultiplied(request(a));
    EXPECT_EQ(cache.pinned_count(), 1u);
  }
  EXPECT_EQ(cache.pinned_count(), 0u);
  EXPECT_EQ(cache.entry_count(), 1u);
}

TEST(PhotoCache, TheSharedBudgetFollowsPhysicalMemoryWithinItsFloorAndCap) {
  const std::uint64_t share = physical_memory_bytes() / PhotoCache::kSharedBudgetShareOfMemory;
  const std::size_t budget = PhotoCache::shared_budget_bytes();
  EXPECT_GE(budget, PhotoCache::kSharedBudgetFloor);
  EXPECT_LE(budget, PhotoCache::kSharedBudgetCap);
  if (share >= PhotoCache::kSharedBudgetFloor && share <= PhotoCache::kSharedBudgetCap) {
    EXPECT_EQ(budget, share);
  }
  EXPECT_EQ(shared_photo_cache().budget(), budget);
}

// A w x h JPEG of stripes over gradients.
ImageData jpeg_photo(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> rgb(std::size_t{w} * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i / 3 % w) / 4 % 2 ? i % 251 : 30);
  return ImageData(encode_jpeg_rgb(rgb, w, h, 90).value());
}

// The interface's reduced copies, each decoded once and kept apart from the full photo: the
// canvas's copy from the photo decoded at its own size, the renders' copies from the JPEG decoded
// at a reduction (an adjusted one adjusted at the canvas's size, then fitted further).
TEST(PhotoCache, ReducedCopiesAreDecodedOnceAndKeptApart) {
  const ImageData photo = jpeg_photo(2600, 1800);
  PhotoCache cache, small(PhotoCache::shared_budget_bytes(), false);
  ImageDecodeCounts start = image_decode_counts();
  auto copy = cache.reduced(photo, 0, 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(cache.reduced(photo, 10, 10), copy);
  EXPECT_EQ(image_decode_counts().full - start.full, 1u);
  EXPECT_EQ(image_decode_counts().reduced - start.reduced, 0u);
  EXPECT_EQ(copy->width, kReducedPhotoSide);
  EXPECT_TRUE(*copy == reduce_to_fit(*decode_image_bytes(photo.bytes(), 0, 0), kReducedPhotoSide));

  ImageAdjustments noir, sepia;
  noir.filter = ImageFilter::Noir;
  sepia.filter = ImageFilter::Sepia;
  start = image_decode_counts();
  auto thumb = small.reduced_premultiplied(photo, 60, &noir, cache);
  auto plain = small.reduced_premultiplied(photo, 60, nullptr, cache);
  auto other = small.reduced_premultiplied(photo, 60, &sepia, cache);
  ASSERT_TRUE(thumb && plain && other);
  EXPECT_EQ(small.reduced_premultiplied(photo, 60, &noir, cache), thumb);
  EXPECT_EQ(small.reduced_premultiplied(photo, 60, nullptr, cache), plain);
  EXPECT_EQ(small.entry_count(), 3u);  // the small cache holds the small copies only
  // The adjusted ones from one copy fitted within kReducedPhotoSide, kept in `cache`; the plain
  // one decoded at its own reduction; none at full size.
  EXPECT_EQ(image_decode_counts().full - start.full, 0u);
  EXPECT_EQ(image_decode_counts().reduced - start.reduced, 2u);
  EXPECT_EQ(cache.entry_count(), 2u);
  const RgbaBitmap fitted = *decode_image_reduced(photo.bytes(), kReducedPhotoSide, 60, 60);
  EXPECT_EQ(thumb->pixels, premultiply(reduce_to_fit(apply_image_adjustments(fitted, noir), 60))->pixels);
  EXPECT_EQ(plain->pixels, premultiply(*decode_image_reduced(photo.bytes(), 60, 60, 60))->pixels);

  // The full photo is another entry, decoded at its own size.
  auto full = cache.decoded(photo, 0, 0);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, 2600u);
  EXPECT_EQ(cache.entry_count(), 3u);
  EXPECT_FALSE(cache.reduced(text_bytes("not an image"), 0, 0));
  EXPECT_FALSE(small.reduced_premultiplied(text_bytes("not an image"), 60, nullptr, cache));
  EXPECT_FALSE(small.reduced_premultiplied(text_bytes("not an image"), 60, &noir, cache));
}

// Photos gone from everywhere but the caches are let go; the others stay, also when two caches
// hold the same photo.
TEST(PhotoCache, UnreferencedPhotosAreDropped) {
  PhotoCache a, b;
  const ImageData kept = webp_photo(8, 8, 10);
  {
    const ImageData gone = webp_photo(8, 8, 20);
    for (const ImageData* photo : {&kept, &gone}) {
      a.decoded(*photo, 0, 0);
      b.premultiplied(*photo, 0, 0, nullptr);  // a straight and a premultiplied entry
    }
  }
  EXPECT_EQ(a.entry_count(), 2u);
  EXPECT_EQ(b.entry_count(), 4u);
  PhotoCache::drop_unreferenced({&a, &b});
  EXPECT_EQ(a.entry_count(), 1u);
  EXPECT_EQ(b.entry_count(), 2u);
  EXPECT_TRUE(a.decoded(kept, 0, 0));
  EXPECT_EQ(a.entry_count(), 1u);  // found, not made again
  EXPECT_GT(a.bytes_used(), 0u);
}

}  // namespace
}  // namespace vantrel
