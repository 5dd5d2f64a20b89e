#include "render/page_renderer.h"

#include <gtest/gtest.h>

#include "core/render/render_fixtures.h"
#include "export/jpeg_encoder.h"
#include "image/image_decode.h"
#include "image/photo_cache.h"
#include "render/element_renderer.h"
#include "model/sample_project.h"
#include "render/paint/canvas.h"
#include "render/paint/image_in_frame.h"

namespace vantrel {
namespace {

using test::pixel_at;
using test::test_fonts;

TEST(PagePixelSize, RoundsAndRaisesToTwentyFour) {
  struct Case {
    double w, h;
    std::uint32_t dpi;
    PagePixelSize expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {612, 792, 300, {2550, 3300}}, {612, 792, 96, {816, 1056}}, {792, 612, 150, {1650, 1275}},
      {1, 1, 1728, {24, 24}},        {1, 1, 72, {24, 24}},        {-50, nan, 300, {24, 24}},
      {1e300, 10, 72, {4294967295u, 24}},
  };
  for (const Case& c : cases) {
    ComicPage page;
    page.width = c.w;
    page.height = c.h;
    EXPECT_EQ(page_pixel_size(page, static_cast<float>(c.dpi) / 72.0f), c.expected) << c.w << "x" << c.h;
  }
}

TEST(RenderPage, SampleProjectAtOneHundredFiftyDpi) {
  const ComicPage page = build_sample_page();
  auto pixmap = render_page(page, 150, test_fonts(), false);
  ASSERT_TRUE(pixmap.ok()) << pixmap.error();
  EXPECT_EQ(pixmap->width(), 1650);
  EXPECT_EQ(pixmap->height(), 1275);
  const double s = 150.0 / 72.0;
  // Paper "#FFFDF5" below the panels.
  EXPECT_EQ(pixel_at(*pixmap, 400, 600, s), (Rgba8{255, 253, 245, 255}));
  // The first balloon's white body between its top edge and its text.
  EXPECT_EQ(pixel_at(*pixmap, 128, 109, s), (Rgba8{255, 255, 255, 255}));
  // The red caption "#D62828" near its left end, clear of text and border.
  EXPECT_EQ(pixel_at(*pixmap, 516, 45, s), (Rgba8{0xD6, 0x28, 0x28, 255}));
  // The photo covers panel 1 (fill mode): not its fill colour.
  EXPECT_NE(pixel_at(*pixmap, 300, 200, s), (Rgba8{0xE9, 0xEE, 0xF5, 255}));

  // Without its photo, panel 2 shows its fill "#DDE7F5".
  ComicPage no_photo = page;
  no_photo.elements[1].imageData.reset();
  auto plain = render_page(no_photo, 150, test_fonts(), false);
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(pixel_at(*plain, 636, 300, s), (Rgba8{0xDD, 0xE7, 0xF5, 255}));
}

std::vector<std::uint8_t> pixel_bytes(const Pixmap& pixmap) {
  const PremultipliedPixels px = pixmap_pixels(pixmap);
  return std::vector<std::uint8_t>(px.data, px.data + px.stride * px.height);
}

TEST(RenderPage, PhotosFromTheCacheGiveTheSamePixelsColdAndWarm) {
  ComicPage page = build_sample_page();
  page.elements[1].imageWarmth = 0.3;  // one photo through the adjusted form too
  const auto uncached = render_page(page, 96, test_fonts(), false, nullptr);
  ASSERT_TRUE(uncached.ok());
  for (const bool keep_straight : {true, false}) {  // the interface's cache, and an export's
    PhotoCache cache(PhotoCache::shared_budget_bytes(), keep_straight);
    const auto cold = render_page(page, 96, test_fonts(), false, &cache);
    const auto warm = render_page(page, 96, test_fonts(), false, &cache);
    ASSERT_TRUE(cold.ok() && warm.ok());
    EXPECT_EQ(pixel_bytes(*cold), pixel_bytes(*uncached));
    EXPECT_EQ(pixel_bytes(*warm), pixel_bytes(*uncached));
  }
}

// A page of more photos than the cache holds: its render keeps the photos it found pinned rather
// than evicting them for the ones after, so the next render decodes only those that never fitted
// (least-recently-used eviction alone would decode all of them every time).
TEST(RenderPage, APageOfMorePhotosThanTheCacheHoldsKeepsThoseItFound) {
  ComicPage page = build_sample_page();
  std::vector<const ComicElement*> photos;
  for (const ComicElement& e : page.elements)
    if (e.imageData) photos.push_back(&e);
  ASSERT_EQ(photos.size(), 4u);
  std::size_t two = 0;
  for (std::size_t i = 0; i < 2; ++i) two += PhotoCache::premultiplied_cost(*element_photo_request(*photos[i], 1.0f));
  PhotoCache cache(two + 100, false);
  const auto uncached = render_page(page, 72, test_fonts(), false, nullptr);
  ASSERT_TRUE(uncached.ok());
  for (int pass = 0; pass < 3; ++pass) {
    const std::uint64_t before = image_decode_counts().total();
    const auto drawn = render_page(page, 72, test_fonts(), false, &cache);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(pixel_bytes(*drawn), pixel_bytes(*uncached));
    EXPECT_EQ(image_decode_counts().total() - before, pass == 0 ? 4u : 2u) << "pass " << pass;
    EXPECT_EQ(cache.entry_count(), 2u);
    EXPECT_EQ(cache.pinned_count(), 0u);  // released with the render
  }
}

TEST(RenderPage, AReusedRasterGivesThePixelsOfANewOne) {
  const ComicPage page = build_sample_page();
  const auto fresh = render_page(page, 72, test_fonts(), true, nullptr);
  ASSERT_TRUE(fresh.ok());
  // A raster of the same size full of another page's pixels, and one of another size.
  for (int side : {0, 7}) {
    std::optional<Pixmap> reuse = Pixmap::create(fresh->width() + side, fresh->height()).value();
    reuse->fill_premul(Rgba8{200, 10, 10, 255});
    const auto again = render_page(page, 72, test_fonts(), true, nullptr, reuse);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(reuse.has_value());
    EXPECT_EQ(pixel_bytes(*again), pixel_bytes(*fresh)) << side;
  }
}

TEST(DrawImageInFrame, APremultipliedViewDrawsTheSamePixelsAsTheStraightBitmap) {
  // Every alpha from 0 to 255 and rotation, so filtering mixes premultiplied neighbours.
  RgbaBitmap photo;
  photo.width = 32;
  photo.height = 16;
  photo.pixels.resize(32 * 16 * 4);
  for (std::size_t i = 0; i < photo.pixels.size(); ++i) photo.pixels[i] = static_cast<std::uint8_t>(i * 29 + i / 7);
  ImageFrameLayout layout;
  layout.frame_x = 3;
  layout.frame_y = 5;
  layout.frame_width = 50;
  layout.frame_height = 40;
  layout.rotation_degrees = 17;
  layout.pivot_x = 28;
  layout.pivot_y = 25;
  auto draw = [&](auto&& image) {
    auto target = Pixmap::create(60, 50).value();
    target.fill_premul(Rgba8{10, 200, 30, 255});
    {
      Canvas canvas(target);
      draw_image_in_frame(canvas, image, layout, nullptr);
    }
    return pixel_bytes(target);
  };
  const auto words = premultiply(photo);
  ASSERT_TRUE(words);
  const auto view = Pixmap::view_of(*words);
  ASSERT_TRUE(view);
  EXPECT_EQ(draw(*view), draw(photo));
}

TEST(RenderPage, TransparentLeavesUntouchedPixelsClear) {
  const ComicPage page = build_sample_page();
  auto pixmap = render_page(page, 72, test_fonts(), true);
  ASSERT_TRUE(pixmap.ok());
  for (auto [x, y] : {std::pair{0, 0}, {791, 0}, {0, 611}, {791, 611}, {400, 600}}) {
    EXPECT_EQ(pixmap->read_premul(x, y), (Rgba8{0, 0, 0, 0})) << x << "," << y;
  }
  const auto rgb = pixmap_to_rgb(*pixmap);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 255);
  const auto rgba = pixmap_to_rgba(*pixmap);
  ASSERT_EQ(rgba.size(), 792u * 612u * 4u);
  EXPECT_EQ(rgba[3], 0);
}

TEST(RenderPage, TooLargeIsAnErrorNotACrash) {
  ComicPage page;
  page.width = 20000;  // 83334 pixels wide at 300 DPI: beyond the rasterizer
  page.height = 100;
  auto wide = render_page(page, 300, test_fonts(), false);
  ASSERT_FALSE(wide.ok());
  EXPECT_EQ(wide.error(), "Pixmap alloc failed");
  page.width = 2400;  // 30000 x 30000 pixels: within each side, beyond 2^31 bytes
  page.height = 2400;
  auto square = render_page(page, 900, test_fonts(), false);
  ASSERT_FALSE(square.ok());
  EXPECT_EQ(square.error(), "Pixmap alloc failed");
}

TEST(RenderPage, BridgeBandLiesUnderBothBalloons) {
  ComicPage page;
  page.width = 300;
  page.height = 100;
  page.backgroundHex = "#000000";
  ComicElement a = test::plain_element(ElementKind::Balloon, {{10, 30}, {60, 40}});
  ComicElement b = test::plain_element(ElementKind::Balloon, {{230, 30}, {60, 40}});
  a.balloonTails = std::vector<ComicBalloonTail>{};
  b.balloonTails = std::vector<ComicBalloonTail>{};
  a.fillHex = "#FF0000";
  b.fillHex = "#00FF00";
  a.artwork = ComicArtwork{};
  a.artwork->nextBalloonId = b.id;
  b.artwork = ComicArtwork{};
  page.elements = {a, b};
  auto pixmap = render_page(page, 72, test_fonts(), false);
  ASSERT_TRUE(pixmap.ok());
  // Midway the band shows the source's fill; the balloons' centres show their own fills.
  EXPECT_EQ(pixmap->read_premul(150, 50), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(pixmap->read_premul(40, 50), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(pixmap->read_premul(260, 50), (Rgba8{0, 255, 0, 255}));
  // Above the band: paper.
  EXPECT_EQ(pixmap->read_premul(150, 10), (Rgba8{0, 0, 0, 255}));
}

TEST(RenderThumbnail, WholeDpiOfAtLeastTwelve) {
  ComicPage page;
  page.width = 612;
  page.height = 792;
  auto t128 = render_thumbnail(page, 128, test_fonts());
  ASSERT_TRUE(t128.has_value());
  EXPECT_EQ(t128->width, 102u);
  EXPECT_EQ(t128->height, 132u);
  EXPECT_EQ(t128->pixels.size(), 102u * 132u * 4u);
  auto t64 = render_thumbnail(page, 64, test_fonts());
  ASSERT_TRUE(t64.has_value());
  EXPECT_EQ(t64->width, 102u);
  page.width = 1e9;
  EXPECT_FALSE(render_thumbnail(page, 1u << 31, test_fonts()).has_value());
}

TEST(RenderThumbnail, PixelSizeBoundedForAbsurdPages) {
  struct Case {
    double w, h;
    std::optional<PagePixelSize> expected;
    std::uint32_t box = 128;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // Ordinary pages keep the whole-dpi size, the 12-dpi floor included.
      {612, 792, PagePixelSize{102, 132}},
      {792, 612, PagePixelSize{132, 102}},
      {1, 1, PagePixelSize{128, 128}},
      {2000, 3000, PagePixelSize{333, 500}},
      // A large box asked for keeps its whole dpi (364 here), past the bound or not.
      {612, 792, PagePixelSize{3094, 4004}, 4000},
      // The largest page the floor still serves.
      {12288, 12288, PagePixelSize{2048, 2048}},
      // Past it the page is fitted to the box.
      {12300, 100, PagePixelSize{128, 24}},
      {100000, 100000, PagePixelSize{128, 128}},
      {100000, 50000, PagePixelSize{128, 64}},
      {1e9, 1e9, PagePixelSize{128, 128}},
      {100000, nan, PagePixelSize{128, 24}},
      {inf, 792, std::nullopt},
  };
  for (const Case& c : cases) {
    ComicPage page;
    page.width = c.w;
    page.height = c.h;
    auto thumbnail = render_thumbnail(page, c.box, test_fonts());
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    ASSERT_EQ(thumbnail.has_value(), c.expected.has_value());
    if (!thumbnail) continue;
    EXPECT_EQ((PagePixelSize{thumbnail->width, thumbnail->height}), *c.expected);
    EXPECT_EQ(thumbnail->pixels.size(), std::size_t{thumbnail->width} * thumbnail->height * 4);
  }
}

TEST(RenderThumbnail, HugePageDrawnSmallWithItsContent) {
  ComicPage page;
  page.width = 100000;
  page.height = 100000;
  page.backgroundHex = "#000000";
  // A panel over the right half of the page must show in the right half of the thumbnail.
  ComicElement panel = test::plain_element(ElementKind::Panel, {{50000, 0}, {50000, 100000}});
  panel.fillHex = "#FF0000";
  panel.strokeWidth = 0;
  page.elements.push_back(panel);
  auto thumbnail = render_thumbnail(page, 128, test_fonts());
  ASSERT_TRUE(thumbnail.has_value());
  // The raster made is the small one: nothing near the 16,667 pixels of the 12-dpi floor.
  EXPECT_EQ(thumbnail->width, 128u);
  EXPECT_EQ(thumbnail->height, 128u);
  EXPECT_EQ(thumbnail->pixels.size(), 128u * 128u * 4u);
  const std::uint8_t* left = thumbnail->row(64) + 20 * 4;
  const std::uint8_t* right = thumbnail->row(64) + 100 * 4;
  EXPECT_EQ((Rgba8{left[0], left[1], left[2], left[3]}), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ((Rgba8{right[0], right[1], right[2], right[3]}), (Rgba8{255, 0, 0, 255}));
}

// The interface's renders draw photos from reduced copies where they are drawn small: no full-size
// decode for a thumbnail or a canvas picture, the full photo where the drawing is larger than the
// largest copy, and exports (the plain calls) as ever. Each copy is a decode of its own at its
// reduction, the small one tried first (the page's thumbnail takes it anyway).
TEST(RenderThumbnail, InterfaceRendersTakeReducedCopiesWhereThePhotoIsSmall) {
  constexpr std::uint32_t kW = 2400, kH = 1600;
  std::vector<std::uint8_t> rgb(std::size_t{kW} * kH * 3);
  for (std::uint32_t y = 0; y < kH; ++y)
    for (std::uint32_t x = 0; x < kW; ++x) {
      std::uint8_t* p = &rgb[(std::size_t{y} * kW + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / kW);
      p[1] = static_cast<std::uint8_t>(y * 255 / kH);
      p[2] = 90;
    }
  const std::vector<std::uint8_t> jpeg = encode_jpeg_rgb(rgb, kW, kH, 90).value();

  struct Case {
    const char* what;
    CanvasSize panel;
    double image_scale;
    bool thumbnail;  // else a preview at zoom 1.5 (2.5 for the large panel)
    PhotoDetail detail;
    std::uint64_t decodes, full_decodes;
  };
  const Case cases[] = {
      {"thumbnail", {276, 360}, 1.0, true, PhotoDetail::ReducedWhereSmall, 1, 0},
      {"thumbnail of a zoomed photo", {276, 360}, 3.0, true, PhotoDetail::ReducedWhereSmall, 2, 0},
      {"canvas picture", {276, 360}, 1.0, false, PhotoDetail::ReducedWhereSmall, 2, 0},
      // Both copies are found too small: the full photo.
      {"picture larger than any copy", {1000, 800}, 1.0, false, PhotoDetail::ReducedWhereSmall, 3, 1},
      {"thumbnail at full detail", {276, 360}, 1.0, true, PhotoDetail::Full, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComicPage page;
    ComicElement panel = test::plain_element(ElementKind::Panel, {{24, 24}, c.panel});
    panel.imageData = ImageData(std::vector<std::uint8_t>(jpeg));  // bytes of their own: nothing cached yet
    panel.imageScale = c.image_scale;
    page.elements.push_back(panel);
    const ImageDecodeCounts before = image_decode_counts();
    std::optional<RgbaBitmap> drawn =
        c.thumbnail ? render_thumbnail(page, 128, test_fonts(), c.detail)
                    : render_element_preview(panel, test_fonts(), c.panel.width > 500 ? 2.5f : 1.5f, 10, c.detail);
    const ImageDecodeCounts after = image_decode_counts();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(after.total() - before.total(), c.decodes);
    EXPECT_EQ(after.full - before.full, c.full_decodes);
    if (c.detail == PhotoDetail::Full) continue;
    // The same picture as the full photo gives, up to the reduction's rounding.
    std::optional<RgbaBitmap> exact =
        c.thumbnail ? render_thumbnail(page, 128, test_fonts())
                    : render_element_preview(panel, test_fonts(), c.panel.width > 500 ? 2.5f : 1.5f, 10);
    ASSERT_TRUE(exact);
    ASSERT_EQ(exact->pixels.size(), drawn->pixels.size());
    double sum = 0;
    for (std::size_t i = 0; i < exact->pixels.size(); ++i) sum += std::abs(exact->pixels[i] - drawn->pixels[i]);
    EXPECT_LT(sum / static_cast<double>(exact->pixels.size()), 2.0);
  }
}

TEST(RenderBackgroundOnly, PaperWithoutElements) {
  ComicPage page = build_sample_page();
  auto bitmap = render_background_only(page, 72);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->width, 792u);
  EXPECT_EQ(bitmap->height, 612u);
  // Inside panel 1: still paper.
  const std::uint8_t* p = bitmap->row(200) + 300 * 4;
  EXPECT_EQ((Rgba8{p[0], p[1], p[2], p[3]}), (Rgba8{255, 253, 245, 255}));
}

TEST(RenderElementPreview, SizeFromClampedZoomAndPad) {
  ComicElement e = test::plain_element(ElementKind::Panel, {{400, 300}, {100, 50}});
  auto preview = render_element_preview(e, test_fonts(), 3.0f, 10.0f);
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(preview->width, 300u);
  EXPECT_EQ(preview->height, 175u);
  // Margin transparent, the element moved into the raster.
  EXPECT_EQ(preview->pixels[3], 0);
  const std::uint8_t* centre = preview->row(87) + 150 * 4;
  EXPECT_EQ((Rgba8{centre[0], centre[1], centre[2], centre[3]}), (Rgba8{255, 255, 255, 255}));
  ComicElement tiny = test::plain_element(ElementKind::Panel, {{0, 0}, {1, 1}});
  auto small = render_element_preview(tiny, test_fonts(), 0.1f, 0.0f);
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(small->width, 16u);
  EXPECT_EQ(small->height, 16u);
}

}  // namespace
}  // namespace vantrel
