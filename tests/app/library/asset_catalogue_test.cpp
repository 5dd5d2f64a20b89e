/*
 * Checks the built-in drawings from listing to insertion: the order and filtering of the entries
 * and the chips over them, then that the SVG data rasterises at the sizes in use, then the
 * thumbnail cache and one insertion into a page. Later tests pick entries by position, index 3 for
 * the divider and 5 for the second badge, so they depend on the order the first test pins down.
 * The tests share only the catalogue itself; caches and app state are built afresh in each.
 */
#include "app/library/asset_catalogue.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "app/commands/asset_insert.h"
#include "app/support/app_fixture.h"
#include "image/svg_rasterize.h"

namespace vantrel {
namespace {

std::string svg_text(const AssetEntry& e) { return std::string(e.svg.begin(), e.svg.end()); }

// Painted pixels of a bitmap, and whether the pixel at (fx, fy) of its size is white.
int painted_pixels(const RgbaBitmap& b) {
  int n = 0;
  // Byte 3 is the alpha of the first RGBA pixel and each step of 4 lands on the next one. Alpha of
  // 60 or less does not count, so a faint smear is not taken for a drawing.
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) n += b.pixels[i] > 60;
  return n;
}
// Both fractions must be below 1, since 1.0 would index one past the last column or row. In a 140
// by 98 bitmap, (0.5, 0.4) reads column 70, row 39. Alpha must be 255 too, so a transparent pixel
// is not white.
bool white_at(const RgbaBitmap& b, double fx, double fy) {
  auto x = static_cast<std::uint32_t>(fx * b.width), y = static_cast<std::uint32_t>(fy * b.height);
  const std::uint8_t* p = b.row(y) + 4 * x;
  return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

TEST(AssetCatalogue, OrderIdsNamesAndCounts) {
  auto all = asset_catalogue();
  ASSERT_EQ(all.size(), 55u);
  const char* first[][2] = {{"vector/starburst_bam", "BAM! Starburst"}, {"vector/starburst_red", "Action Burst"},
                            {"vector/smoke_wisp", "Smoke Wisps"},       {"vector/speed_divider", "Comic Divider"},
                            {"vector/badge_1", "Badge #1"},             {"vector/badge_2", "Badge #2"},
                            {"vector/badge_3", "Badge #3"}};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(all[i].id, first[i][0]);
    EXPECT_EQ(all[i].name, first[i][1]);
    EXPECT_FALSE(all[i].balloon);
  }
  // Speech entries follow the seven vector ones: n = 1 is index 7 and n = 48 is index 54, the
  // last.
  for (std::size_t n = 1; n <= 48; ++n) {
    const AssetEntry& e = all[6 + n];
    EXPECT_EQ(e.id, "speech/modern/speech_" + std::to_string(n) + ".svg");
    EXPECT_EQ(e.name, "Speech " + std::to_string(n));
    EXPECT_EQ(e.category, AssetCategory::Speech);
    EXPECT_TRUE(e.balloon);
  }
  struct Case {
    std::uint8_t filter;
    std::size_t count;
    const char* first_id;
  };
  // 0xFF lists everything, and the three categories add up to it: 3 + 4 + 48 = 55. Value 3 matches
  // no category and gives an empty list, so its null id keeps front() from being called on it.
  for (const Case& c : {Case{0xFF, 55, "vector/starburst_bam"}, Case{1, 3, "vector/starburst_bam"},
                        Case{2, 4, "vector/speed_divider"}, Case{0, 48, "speech/modern/speech_1.svg"},
                        Case{3, 0, nullptr}}) {
    auto listed = assets_in_category(all, c.filter);
    ASSERT_EQ(listed.size(), c.count) << int(c.filter);
    if (c.first_id) {
      EXPECT_EQ(listed.front().id, c.first_id);
    }
  }
}

TEST(AssetCatalogue, ChipsInRowOrderBothLanguages) {
  auto en = asset_category_chips(false);
  auto zh = asset_category_chips(true);
  ASSERT_EQ(en.size(), 4u);
  const char* labels[] = {"All (55)", "Explosions & Smoke", "Badges & Dividers", "Speech SVG (48)"};
  const char* zh_labels[] = {"全部 (55)", "爆炸与烟雾", "数字徽章与分割线", "矢量对白气泡 (48)"};
  // These are the filter values assets_in_category takes, in display order: speech has value 0 but
  // comes last.
  const std::uint8_t values[] = {0xFF, 1, 2, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(en[i].label, labels[i]);
    EXPECT_EQ(zh[i].label, zh_labels[i]);
    EXPECT_EQ(en[i].value, values[i]);
    EXPECT_EQ(zh[i].value, values[i]);
  }
}

// The renderer has no fonts and no outside files: every drawing must be plain
// paths and shapes with a size equal to its view box.
TEST(AssetCatalogue, DrawingsArePlainSvgSizedByTheirViewBox) {
  // Groups 1 and 2 are the width and height, 3 and 4 the view box. The pattern also demands whole
  // numbers, an origin of 0 0 and this attribute order.
  const std::regex size(R"re(<svg [^>]*width="(\d+)" height="(\d+)" viewBox="0 0 (\d+) (\d+)")re");
  for (const AssetEntry& e : asset_catalogue()) {
    // The matches in m point into this string, so it has to outlive them.
    std::string text = svg_text(e);
    ASSERT_FALSE(text.empty()) << e.id << " is not embedded";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, size)) << e.id;
    EXPECT_EQ(m[1], m[3]) << e.id;
    EXPECT_EQ(m[2], m[4]) << e.id;
    for (const char* banned : {"<text", "<use", "<style", "style=", "<filter", "filter=", "<mask", "mask=",
                               "href=\"http", "<image", "<!ENTITY"})
      EXPECT_EQ(text.find(banned), std::string::npos) << e.id << " holds " << banned;
    if (e.balloon) {
      int w = std::stoi(m[3]), h = std::stoi(m[4]);
      EXPECT_EQ(std::max(w, h), 800) << e.id;
    }
  }
}

// Each drawing at the thumbnail box and at the size it is placed at.
TEST(AssetCatalogue, EveryDrawingRasterisesNonEmpty) {
  for (const AssetEntry& e : asset_catalogue()) {
    CanvasSize placed{200, 160};
    if (e.balloon) placed = {220, 130};
    else if (e.id.find("divider") != std::string::npos) placed = {420, 22};
    else if (e.id.find("badge") != std::string::npos) placed = {76, 76};
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{kAssetThumbWidth, kAssetThumbHeight},
                        {static_cast<std::uint32_t>(placed.width), static_cast<std::uint32_t>(placed.height)}}) {
      auto b = rasterize_svg(e.svg, w, h);
      ASSERT_TRUE(b) << e.id << " at " << w << "x" << h;
      // The limit is 2% of the bitmap actually returned, which can be smaller than the box asked
      // for: a 140 by 6 divider needs more than 840 / 50 = 16 painted pixels.
      EXPECT_GT(painted_pixels(*b), static_cast<int>(b->width * b->height / 50)) << e.id << " at " << w << "x" << h;
      // A balloon leaves its middle clear for the text laid over it.
      if (e.balloon) {
        EXPECT_TRUE(white_at(*b, 0.5, 0.4)) << e.id;
      }
    }
  }
}

TEST(AssetCatalogue, DividerThumbnailAndCardImageSizes) {
  auto divider = rasterize_svg(asset_catalogue()[3].svg, kAssetThumbWidth, kAssetThumbHeight);
  ASSERT_TRUE(divider);
  EXPECT_EQ(divider->width, 140u);
  EXPECT_EQ(divider->height, 6u);
  EXPECT_EQ(asset_card_image_size(140, 6), (AssetImageSize{96, 10}));
  EXPECT_EQ(asset_card_image_size(110, 110), (AssetImageSize{70, 70}));
  // 140 by 98 is scaled by 96 / 140, giving 96 by 67.2. The same scale would leave the divider
  // about 4 high, but 10 is expected, so thin images stay visible.
  EXPECT_NEAR(asset_card_image_size(140, 98).height, 67.2f, 1e-4);
  EXPECT_EQ(asset_card_image_size(0, 0), (AssetImageSize{12, 70}));  // a degenerate texture still shows
}

TEST(AssetCatalogue, GridColumns) {
  struct Case {
    float width;
    int columns;
  };
  // The expected counts agree with width / 138 rounded down and never below three: 552 gives 4,
  // 1380 gives 10, 300 still gives 3. NaN needs its own care because converting it to int is
  // undefined.
  for (const Case& c : {Case{420, 3}, Case{300, 3}, Case{552, 4}, Case{0, 3}, Case{-5, 3}, Case{1380, 10},
                        Case{std::numeric_limits<float>::quiet_NaN(), 3}})
    EXPECT_EQ(asset_grid_columns(c.width), c.columns) << c.width;
}

// Carries only a size, so thumbnails can be checked without a graphics device. The handle is the
// same for all instances and cannot tell two apart.
struct FakeTexture final : Texture {
  FakeTexture(int w, int h) : w_(w), h_(h) {}
  std::uintptr_t handle() const override { return 1; }
  int width() const override { return w_; }
  int height() const override { return h_; }
  int w_, h_;
};

TEST(AssetThumbnails, MadeOnceAndFailuresRetried) {
  static const std::uint8_t kBroken[] = {'<', 's', 'v', 'g'};
  std::vector<AssetEntry> listed = assets_in_category(asset_catalogue(), 2);
  listed.push_back({"vector/broken", "Broken", kBroken, AssetCategory::BadgesAndDividers, false});
  // Counts uploads, not attempts: the broken SVG fails before the maker is reached, so five listed
  // entries give four calls.
  int made = 0;
  TextureMaker maker = [&](const RgbaBitmap& b) -> TextureHandle {
    ++made;
    return std::make_shared<FakeTexture>(static_cast<int>(b.width), static_cast<int>(b.height));
  };
  std::map<std::string, TextureHandle> cache;
  load_asset_thumbnails(cache, listed, maker);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(cache.size(), 4u);
  EXPECT_FALSE(cache.contains("vector/broken"));
  EXPECT_EQ(cache.at("vector/speed_divider")->height(), 6);
  EXPECT_EQ(cache.at("vector/badge_1")->width(), 110);
  load_asset_thumbnails(cache, listed, maker);
  EXPECT_EQ(made, 4);  // the cached ones are reused; the broken one is tried and fails again
  // A maker that cannot upload stores nothing either.
  std::map<std::string, TextureHandle> none;
  // A null handle must stay out of the cache, or a lookup like the ones above would dereference
  // it.
  load_asset_thumbnails(none, listed, [](const RgbaBitmap&) { return TextureHandle{}; });
  EXPECT_TRUE(none.empty());
}

TEST(AssetCatalogue, InsertingBadgeTwoFromTheCatalogue) {
  test::AppFixture f;
  f.app.assets_open = true;
  f.app.current_page = 1;
  const AssetEntry& badge = asset_catalogue()[5];
  insert_asset(f.app, badge);
  const ComicElement& e = f.app.project.pages[1].elements.back();
  EXPECT_EQ(e.kind, ElementKind::Sticker);
  EXPECT_EQ(e.frame.size, (CanvasSize{76, 76}));
  EXPECT_EQ(e.assetIdentifier, "vector/badge_2");
  ASSERT_TRUE(e.imageData);
  // The element carries the SVG source itself, not a rasterised bitmap, hence the comparison with
  // the entry's byte count.
  EXPECT_EQ(e.imageData->size(), badge.svg.size());
  EXPECT_EQ(f.app.selected, e.id);
  EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{e.id});
  EXPECT_EQ(f.app.status->first, "Inserted: Badge #2");
  EXPECT_FALSE(f.app.assets_open);
  // One undo step covers the whole insertion.
  ASSERT_EQ(f.app.undo_stack.size(), 1u);
}

}  // namespace
}  // namespace vantrel
