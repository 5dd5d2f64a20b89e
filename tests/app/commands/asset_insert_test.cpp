/*
 * Inserts one asset for each of three id, name and category combinations and checks the element it
 * leaves last on page 0. The expected origin comes from a factory element built at the same
 * centre, so only the size is written out by hand. Each case has its own app, with the asset
 * window open beforehand so that its closing shows.
 */
#include "app/commands/asset_insert.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

TEST(InsertAsset, SizesBalloonsDividersAndBadgesAfterCentring) {
  static const std::uint8_t kSvg[] = {'<', 's', 'v', 'g', '/', '>'};
  struct Case {
    AssetEntry entry;
    ElementKind kind;
    CanvasSize size;
  };
  const Case cases[] = {
      {{"speech/modern/speech_1.svg", "Speech 1", kSvg, AssetCategory::Speech, true}, ElementKind::Balloon, {220, 130}},
      {{"vector/speed_divider", "Comic Divider", kSvg, AssetCategory::BadgesAndDividers, false},
       ElementKind::Sticker, {420, 22}},
      {{"vector/badge_2", "Badge #2", kSvg, AssetCategory::BadgesAndDividers, false}, ElementKind::Sticker, {76, 76}},
  };
  for (const auto& c : cases) {
    test::AppFixture f;
    f.app.assets_open = true;
    ComicElement factory = ComicElement::create(c.kind, {306, 396});
    insert_asset(f.app, c.entry);
    const ComicElement& e = f.app.project.pages[0].elements.back();
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.frame.size, c.size);
    // Resizing keeps the factory's origin, so a box whose size changed is no longer centred on
    // (306, 396).
    EXPECT_EQ(e.frame.origin, factory.frame.origin);
    EXPECT_EQ(e.assetIdentifier, c.entry.id);
    EXPECT_EQ(e.imageData->size(), sizeof kSvg);
    EXPECT_EQ(f.app.selected, e.id);
    EXPECT_EQ(f.app.status->first, "Inserted: " + c.entry.name);
    EXPECT_FALSE(f.app.assets_open);
    if (c.kind == ElementKind::Balloon) {
      EXPECT_EQ(e.text, "HELLO!");
      ASSERT_TRUE(e.balloonTails);
      EXPECT_TRUE(e.balloonTails->empty());
    }
  }
}

}  // namespace
}  // namespace vantrel
