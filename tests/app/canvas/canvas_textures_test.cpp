/*
 * Checks which textures the canvas makes, when it makes them again and what goes into them. The
 * first tests take the pure parts one by one: keys and fingerprints, who takes a photo or a
 * picture, reduction to fit, and the zoom and dpi limits. The cache tests then run texture_pass or
 * background_texture with a counting fake renderer and factory, and compare the work done after
 * each change. take() starts the count again, so it has to follow the frame it measures. The last
 * test puts encoded JPEGs through the real renderer.
 */
#include "app/canvas/canvas_textures.h"

#include <limits>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"
#include "export/jpeg_encoder.h"
#include "image/image_decode.h"

namespace vantrel {
namespace {

// The bytes are no real picture; n and fill let a test change the length and the content
// separately, which matters to the fingerprints.
ImageData some_bytes(std::size_t n = 16, std::uint8_t fill = 7) {
  return ImageData(std::vector<std::uint8_t>(n, fill));
}

TEST(CanvasTexturesTest, FnvVectors) {
  EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
  // These are the standard 64-bit FNV-1a results. FNV-1, which multiplies before the xor, would
  // fail the two strings with letters.
  EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
}

TEST(CanvasTexturesTest, PhotoKeyPrintsThirtyTwoBitProducts) {
  ComicElement e;
  EXPECT_EQ(photo_adjustment_key(e), "None:100:false:18:0:100:100:0:0:false:false");
  // The product is cut towards zero, so 0.501 and 0.502 both print 50 and -0.257 prints -25.
  // Values beyond the 32-bit int range stop at its ends, and NaN prints 0.
  struct Case {
    double exposure;
    const char* part;
  };
  // The product is taken in 32-bit floats: 0.57 gives 57 (a double product would give 56).
  const Case cases[] = {{0.57, "57"}, {0.51, "51"}, {0.50, "50"}, {0.501, "50"}, {0.502, "50"},
                        {-0.257, "-25"}, {1e12, "2147483647"}, {-1e12, "-2147483648"},
                        {std::numeric_limits<double>::quiet_NaN(), "0"}};
  for (const Case& c : cases) {
    e.imageExposure = c.exposure;
    EXPECT_EQ(photo_adjustment_key(e), std::string("None:100:false:18:") + c.part + ":100:100:0:0:false:false")
        << c.exposure;
  }
  ComicElement f;
  f.imageFilter = ImageFilter::LineArt;
  f.instantAlphaEnabled = true;
  f.imageRotationQuarterTurns = -3;
  f.imageFlipVertical = true;
  EXPECT_EQ(photo_adjustment_key(f), "LineArt:100:true:18:0:100:100:0:-3:false:true");
  // One quarter turn and five quarter turns look alike but are different keys.
  ComicElement a, b;
  a.imageRotationQuarterTurns = 1;
  b.imageRotationQuarterTurns = 5;
  EXPECT_NE(photo_fingerprint(a), photo_fingerprint(b));
}

TEST(CanvasTexturesTest, PictureFingerprintIgnoresThePositionOnly) {
  ComicElement e = ComicElement::create(ElementKind::Balloon, {100, 100});
  std::uint64_t base = picture_fingerprint(e);
  ComicElement moved = e;
  moved.frame.origin = {400.25, -3};
  EXPECT_EQ(picture_fingerprint(moved), base);
  ComicElement wider = e, texted = e, coloured = e, with_bytes = e;
  wider.frame.size.width += 1;
  texted.text += "!";
  coloured.fillHex = "#FFFFFE";
  with_bytes.imageData = some_bytes(5);
  for (const ComicElement* c : {&wider, &texted, &coloured, &with_bytes}) EXPECT_NE(picture_fingerprint(*c), base);
  // The byte count is what gets mixed into the fingerprint, 5 here. Other bytes of the same length
  // therefore give the same value, and the cache has to notice them by a further check, as the
  // warm frame test requires.
  EXPECT_EQ(picture_fingerprint(with_bytes), base ^ 5u);
}

TEST(CanvasTexturesTest, BackgroundKey) {
  ComicPage page = ComicPage::create(1);
  page.backgroundHex = "#FFFDF9";
  page.texture = PageTexture::Newsprint;
  EXPECT_EQ(background_key(page), "#FFFDF9::Some(Newsprint):612:792");
  page.texture.reset();
  page.backgroundGradientEndHex = "#000000";
  page.width = 612.9;
  page.height = std::numeric_limits<double>::quiet_NaN();
  // The size is cut to whole numbers, 612.9 to 612, and NaN becomes 0.
  EXPECT_EQ(background_key(page), "#FFFDF9:#000000:None:612:0");
  EXPECT_TRUE(page_takes_background_texture(page));
  page.backgroundGradientEndHex.reset();
  EXPECT_FALSE(page_takes_background_texture(page));
  // A texture that is set, but to PageTexture::None, counts like no texture.
  page.texture = PageTexture::None;
  EXPECT_FALSE(page_takes_background_texture(page));
}

TEST(CanvasTexturesTest, WhoTakesWhichTexture) {
  struct Case {
    ElementKind kind;
    void (*setup)(ComicElement&);
    bool photo, picture;
  };
  // A caption takes a picture and no photo texture even with image data. A panel needs something
  // extra for a picture: a pattern other than None, a corner list, even an empty one, or artwork
  // with a gradient end colour. Photo and picture can go together. An Image takes no picture for
  // its pattern, and data of length zero counts as no photo.
  const Case cases[] = {
      {ElementKind::Balloon, [](ComicElement&) {}, false, true},
      {ElementKind::Caption, [](ComicElement& e) { e.imageData = some_bytes(); }, false, true},
      {ElementKind::Lettering, [](ComicElement&) {}, false, true},
      {ElementKind::Panel, [](ComicElement&) {}, false, false},
      {ElementKind::Panel, [](ComicElement& e) { e.imageData = some_bytes(); }, true, false},
      {ElementKind::Panel, [](ComicElement& e) { e.fillPattern = FillPattern::Halftone; }, false, true},
      {ElementKind::Panel, [](ComicElement& e) { e.fillPattern = FillPattern::None; }, false, false},
      {ElementKind::Panel, [](ComicElement& e) { e.freeformPoints = std::vector<CanvasPoint>{}; }, false, true},
      {ElementKind::Panel, [](ComicElement& e) { e.artwork = ComicArtwork::make_default(); }, false, false},
      {ElementKind::Panel,
       [](ComicElement& e) {
         e.artwork = ComicArtwork::make_default();
         e.artwork->gradientEndHex = "#000000";
         e.imageData = some_bytes();
       },
       true, true},
      {ElementKind::Image, [](ComicElement& e) { e.imageData = some_bytes(); e.fillPattern = FillPattern::Paper; }, true, false},
      {ElementKind::Sticker, [](ComicElement& e) { e.imageData = ImageData(std::vector<std::uint8_t>{}); }, false, false},
  };
  for (const Case& c : cases) {
    ComicElement e;
    e.kind = c.kind;
    c.setup(e);
    EXPECT_EQ(element_takes_photo(e), c.photo) << static_cast<int>(c.kind);
    EXPECT_EQ(element_takes_picture(e), c.picture) << static_cast<int>(c.kind);
  }
}

TEST(CanvasTexturesTest, ReduceToFitByAreaAveraging) {
  struct Case {
    std::uint32_t w, h, tw, th;
  };
  // The longer side goes to 1200 and the other keeps the ratio: 3000 x 1200 / 4000 = 900. For 5000
  // x 1 the height would be 0.24, which is raised to 1. Sizes within the limit stay as they are.
  const Case cases[] = {{4000, 3000, 1200, 900}, {1000, 600, 1000, 600}, {1201, 10, 1200, 10}, {5000, 1, 1200, 1}};
  for (const Case& c : cases) {
    RgbaBitmap out = reduce_to_fit(test::solid_bitmap(c.w, c.h), kMaxPhotoSide);
    EXPECT_EQ(out.width, c.tw);
    EXPECT_EQ(out.height, c.th);
    EXPECT_TRUE(out.consistent());
    EXPECT_EQ(out.pixels[0], 200);
  }
  // Each target pixel averages its own source pixels; transparent ones give no colour.
  RgbaBitmap two = test::solid_bitmap(4, 1);
  for (int i = 0; i < 4; ++i) two.pixels[static_cast<std::size_t>(i) * 4 + 3] = 255;
  two.pixels[0] = 0;
  two.pixels[4] = 100;
  two.pixels[8 + 3] = 0;
  RgbaBitmap half = reduce_to_fit(two, 2);
  ASSERT_EQ(half.width, 2u);
  EXPECT_EQ(half.pixels[0], 50);
  EXPECT_EQ(half.pixels[3], 255);
  EXPECT_EQ(half.pixels[4], 200);  // the transparent pixel does not dim its neighbour
  // Alpha is the mean of 0 and 255, rounded up from 127.5. Colour is weighted by alpha, so just
  // the opaque pixel counts for it.
  EXPECT_EQ(half.pixels[7], 128);
}

TEST(CanvasTexturesTest, PictureZoomStaysWithinTheRasterBound) {
  ComicElement e = ComicElement::create(ElementKind::Caption, {0, 0});
  EXPECT_EQ(picture_zoom_for(e), kPictureZoom);
  e.frame.size = {5000, 100};
  auto z = picture_zoom_for(e);
  ASSERT_TRUE(z);
  EXPECT_LT(*z, kPictureZoom);
  EXPECT_LE((5000 + 360) * *z, kMaxPictureSide);
  e.frame.size = {1e6, 100};
  // No zoom at all comes back here, and the texture pass then asks for no raster.
  EXPECT_FALSE(picture_zoom_for(e));
  e.frame.size = {std::numeric_limits<double>::quiet_NaN(), 100};
  EXPECT_FALSE(picture_zoom_for(e));
}

TEST(CanvasTexturesTest, HugePagesGetACoarserBackground) {
  ComicPage page = ComicPage::create(1);
  EXPECT_EQ(background_dpi_for(page), kBackgroundDpi);
  page.width = 3072;  // exactly 4096 pixels at 96 dpi
  EXPECT_EQ(background_dpi_for(page), kBackgroundDpi);
  page.height = 15000;
  // The longer side decides: 4096 x 72 / 15000 = 19.66, cut to 19. Rounding up would give 4167
  // pixels, over the limit.
  EXPECT_EQ(background_dpi_for(page), 19u);
  EXPECT_LE(15000.0 * background_dpi_for(page) / 72.0, kMaxPictureSide);
  page.height = 1e12;
  // The dpi does not go below 1, so a huge page can still exceed the limit at that value;
  // background_texture has to refuse it itself.
  EXPECT_EQ(background_dpi_for(page), 1u);
}

// A page of a balloon, a photo panel, a plain panel and a lettering element.
struct CacheFixture {
  test::AppFixture f;
  test::CanvasServicesFixture s;
  CacheFixture() {
    ComicPage& page = f.app.project.pages[0];
    // The tests address the elements by index in the order added here, so a new one belongs at the
    // end.
    page.elements.clear();
    page.elements.push_back(ComicElement::create(ElementKind::Balloon, {100, 100}));
    ComicElement photo = ComicElement::create(ElementKind::Panel, {300, 300});
    photo.set_image(some_bytes());
    page.elements.push_back(photo);
    page.elements.push_back(ComicElement::create(ElementKind::Panel, {300, 600}));
    page.elements.push_back(ComicElement::create(ElementKind::Lettering, {200, 500}));
  }
  // Looked up on each call, so it stays right after a test has replaced the whole project.
  ComicPage& page() { return f.app.project.pages[0]; }
  FrameTextures frame() { return texture_pass(f.app, page(), s.services); }
};

TEST(CanvasTexturesTest, WarmFramesMakeNothingAndOneChangeRemakesOneTexture) {
  CacheFixture c;
  FrameTextures first = c.frame();
  // The counters are decodes, renders and uploads: one photo is decoded, the balloon and the
  // lettering are rendered, and three textures go up.
  EXPECT_EQ(c.s.take(), (TextureCounters{1, 2, 3}));
  EXPECT_TRUE(first.pictures[0] && first.photos[1] && first.pictures[3]);
  // The results have a slot for each element of the page, empty where it takes no such texture.
  EXPECT_FALSE(first.pictures[1] || first.photos[2] || first.pictures[2]);
  EXPECT_EQ(c.s.factory.names[0], "vec_" + c.page().elements[0].id.to_string());
  EXPECT_EQ(c.s.factory.names[1], "panel_" + c.page().elements[1].id.to_string());
  EXPECT_EQ(c.s.renderer.last_zoom, kPictureZoom);
  // The photo texture is at most 1200 on its longer side whatever was decoded.
  c.s.renderer.photo_w = 4000;
  c.s.renderer.photo_h = 3000;

  FrameTextures warm = c.frame();
  EXPECT_TRUE(c.s.take().idle());
  EXPECT_EQ(warm.pictures[0], first.pictures[0]);
  EXPECT_EQ(warm.photos[1], first.photos[1]);

  // Moving keeps every texture; a text edit re-renders that element only.
  c.page().elements[0].frame.origin.x += 37;
  c.page().elements[1].frame.origin = {1234.5678, 9.25};
  c.frame();
  EXPECT_TRUE(c.s.take().idle());
  c.page().elements[3].text = "POW!";
  FrameTextures edited = c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  EXPECT_EQ(c.s.renderer.last_preview.text, "POW!");
  EXPECT_NE(edited.pictures[3], first.pictures[3]);
  EXPECT_EQ(edited.pictures[0], first.pictures[0]);

  // A photo setting decodes that photo again, reduced to fit.
  c.page().elements[1].imageExposure = 0.51;
  FrameTextures adjusted = c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{1, 0, 1}));
  EXPECT_EQ(adjusted.photos[1]->width(), 1200);
  EXPECT_EQ(adjusted.photos[1]->height(), 900);
  // Exposure 0.501 -> 0.502 keeps the key; other bytes of the same length make a new texture.
  c.page().elements[1].imageExposure = 0.511;
  c.frame();
  EXPECT_TRUE(c.s.take().idle());
  c.page().elements[1].imageData = some_bytes(16, 9);
  c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{1, 0, 1}));

  // A balloon's picture shows its photo: other bytes of the same length render it again,
  // so does an undo back to the earlier bytes; a copy sharing the bytes renders nothing.
  c.page().elements[0].imageData = some_bytes(16, 1);
  c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  const ComicProject before = c.f.app.project;
  c.page().elements[0].imageData = some_bytes(16, 2);
  c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  c.f.app.project = before;
  c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  c.frame();
  EXPECT_TRUE(c.s.take().idle());
}

TEST(CanvasTexturesTest, FailuresDrawNothingAndAreNotRetriedUntilTheKeyChanges) {
  CacheFixture c;
  c.s.renderer.fail = true;
  FrameTextures first = c.frame();
  // Attempts count although they fail, so there are one decode and two renders but no upload.
  EXPECT_EQ(c.s.take(), (TextureCounters{1, 2, 0}));
  EXPECT_FALSE(first.pictures[0] || first.photos[1] || first.pictures[3]);
  c.frame();
  // The failure itself is remembered with the key; otherwise a broken picture would be tried again
  // on each frame.
  EXPECT_TRUE(c.s.take().idle());
  c.s.renderer.fail = false;
  c.page().elements[0].text = "Hello";
  FrameTextures later = c.frame();
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  EXPECT_TRUE(later.pictures[0]);
  // The renderer works again, but the lettering's key has not changed, so its remembered failure
  // still holds.
  EXPECT_FALSE(later.pictures[3]);
  // An absurd frame asks for no raster at all.
  c.page().elements[3].frame.size.width = 1e9;
  c.frame();
  // The new width changes the key, yet picture_zoom_for gives no zoom, so a render is not even
  // attempted.
  EXPECT_TRUE(c.s.take().idle());
}

TEST(CanvasTexturesTest, BackgroundTexturesFollowTheirKey) {
  CacheFixture c;
  ComicPage& page = c.page();
  EXPECT_FALSE(background_texture(c.f.app, page, c.s.services));
  EXPECT_TRUE(c.s.take().idle());
  page.backgroundGradientEndHex = "#112233";
  TextureHandle bg = background_texture(c.f.app, page, c.s.services);
  ASSERT_TRUE(bg);
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  EXPECT_EQ(background_texture(c.f.app, page, c.s.services), bg);
  EXPECT_TRUE(c.s.take().idle());
  // Without the gradient the plain colour is drawn; the entry stays until pruned.
  page.backgroundGradientEndHex.reset();
  EXPECT_FALSE(background_texture(c.f.app, page, c.s.services));
  EXPECT_TRUE(c.f.app.background_textures.contains(page.id));
  page.texture = PageTexture::Grunge;
  // The paper texture changes the key, so the entry left from the gradient must not be returned.
  EXPECT_NE(background_texture(c.f.app, page, c.s.services), bg);
  EXPECT_EQ(c.s.take(), (TextureCounters{0, 1, 1}));
  // A page so large that even 1 dpi passes the raster bound gets no background and no render.
  page.width = page.height = 900000;
  EXPECT_FALSE(background_texture(c.f.app, page, c.s.services));
  EXPECT_TRUE(c.s.take().idle());
  page.width = page.height = 250000;  // 3472 pixels at 1 dpi
  EXPECT_TRUE(background_texture(c.f.app, page, c.s.services));
  EXPECT_EQ(c.s.renderer.last_background_dpi, 1u);
}

TEST(CanvasTexturesTest, ElementsOnOtherPagesKeepTheirEntries) {
  CacheFixture c;
  c.frame();
  c.s.take();
  std::size_t entries = c.f.app.vector_textures.size();
  // Visiting the other page must not remove the first page's entries; if it did, going back would
  // decode and render again.
  c.f.app.current_page = 1;
  texture_pass(c.f.app, c.f.app.project.pages[1], c.s.services);
  EXPECT_TRUE(c.s.take().idle());  // its plain panels take no texture
  c.f.app.current_page = 0;
  c.frame();
  EXPECT_TRUE(c.s.take().idle());
  EXPECT_EQ(c.f.app.vector_textures.size(), entries);
}

// The canvas's copy of a camera-sized JPEG is the photo decoded at its own size and reduced by
// area averaging, pixel for pixel, then adjusted. Its sharp edges are where a JPEG decoded at a
// reduction would differ.
TEST(CanvasTexturesTest, PhotoTexturesAreTheFullDecodeReducedByAreaAveraging) {
  struct Case {
    const char* what;
    std::uint32_t w, h;
    std::optional<ImageFilter> filter;
  };
  const Case cases[] = {{"wide", 2600, 1500, std::nullopt}, {"tall, adjusted", 1300, 2500, ImageFilter::Noir}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> rgb(std::size_t{c.w} * c.h * 3);
    for (std::uint32_t y = 0; y < c.h; ++y)
      for (std::uint32_t x = 0; x < c.w; ++x) {
        std::uint8_t* p = &rgb[(std::size_t{y} * c.w + x) * 3];
        // Blocks of 3 by 5 pixels alternate. Their edges do not line up with the reduction, about
        // 2.17 to 1 for the wide picture, so averaging mixes colours there.
        const bool ink = (x / 3 + y / 5) % 2 == 0;
        p[0] = ink ? 20 : 235;
        p[1] = static_cast<std::uint8_t>(x * 255 / c.w);
        p[2] = ink ? 240 : static_cast<std::uint8_t>(y * 255 / c.h);
      }
    const std::vector<std::uint8_t> jpeg = encode_jpeg_rgb(rgb, c.w, c.h, 90).value();
    const RgbaBitmap full = decode_image_bytes(jpeg, kPhotoDecodeTarget, kPhotoDecodeTarget).value();
    const RgbaBitmap reduced = reduce_to_fit(full, kMaxPhotoSide);
    // Guards the test itself: if both ways of decoding gave equal pixels, the comparison at the
    // end could not tell which one was used.
    ASSERT_FALSE(decode_image_reduced(jpeg, kMaxPhotoSide, kPhotoDecodeTarget, kPhotoDecodeTarget).value() == reduced)
        << "the fixture does not tell the two decodes apart";

    test::AppFixture f;
    ComicPage& page = f.app.project.pages[0];
    page.elements.clear();
    ComicElement panel = ComicElement::create(ElementKind::Panel, {300, 300});
    panel.set_image(ImageData(std::vector<std::uint8_t>(jpeg)));
    panel.imageFilter = c.filter;
    page.elements.push_back(panel);
    // The real decoding and adjusting code runs here, while the factory stays a fake that keeps
    // what is uploaded.
    const std::unique_ptr<CanvasRenderer> renderer = make_core_canvas_renderer(f.app.fonts);
    test::FakeTextureFactory factory;
    factory.keep_images = true;
    CanvasTextureServices services{*renderer, factory, {}};
    ASSERT_TRUE(texture_pass(f.app, page, services).photos[0]);

    const auto uploaded = factory.images.find("panel_" + panel.id.to_string());
    ASSERT_NE(uploaded, factory.images.end());
    // Adjusted after the reduction, as the texture is. A filter need not give the same pixels when
    // it is applied first and averaged afterwards.
    const RgbaBitmap expected = apply_image_adjustments(reduced, image_adjustments_from_element(panel));
    EXPECT_EQ(uploaded->second.width, expected.width);
    EXPECT_EQ(uploaded->second.height, expected.height);
    EXPECT_TRUE(uploaded->second == expected);
  }
}

}  // namespace
}  // namespace vantrel
