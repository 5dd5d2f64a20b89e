#include "app/library/template_miniatures.h"

#include <gtest/gtest.h>

#include "app/library/template_catalogue.h"

namespace vantrel {
namespace {

const std::uint8_t* pixel(const RgbaBitmap& b, float x, float y) {
  return b.row(static_cast<std::uint32_t>(y)) + 4 * static_cast<std::uint32_t>(x);
}

TEST(TemplateMiniature, PaperPanelsAndOutlineAtScale) {
  auto blank = render_template_miniature(0, 2.0f);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width, 188u);
  EXPECT_EQ(blank->height, 244u);
  const std::uint8_t* mid = pixel(*blank, 94, 122);
  EXPECT_EQ((Rgba8{mid[0], mid[1], mid[2], mid[3]}), template_card_colours(0).paper);  // an empty page
  EXPECT_EQ(pixel(*blank, 0, 0)[3], 0);  // outside the rounded corner

  // Four-Panel Grid: the middle of the first panel takes palette entry 0, its
  // edge the outline colour drawn inside the panel.
  auto four = render_template_miniature(3, 2.0f);
  ASSERT_TRUE(four);
  TemplateCardLayout card = template_card_layout(3, 0, 0);
  const UiRect& p = card.panels[0].rect;
  float cx = (p.x0 + p.x1) / 2 - card.miniature.x0, cy = (p.y0 + p.y1) / 2 - card.miniature.y0;
  const std::uint8_t* fill = pixel(*four, cx * 2, cy * 2);
  EXPECT_EQ((Rgba8{fill[0], fill[1], fill[2], 255}), card.panels[0].fill);
  const std::uint8_t* edge = pixel(*four, (p.x0 - card.miniature.x0) * 2 + 0.5f, cy * 2);
  EXPECT_EQ((Rgba8{edge[0], edge[1], edge[2], 255}), kMiniatureOutline);
  EXPECT_FALSE(render_template_miniature(83, std::numeric_limits<float>::quiet_NaN())->empty());
}

struct FakeTexture final : Texture {
  std::uintptr_t handle() const override { return 1; }
  int width() const override { return 1; }
  int height() const override { return 1; }
};

TEST(TemplateMiniature, BoundedPerFrameAndCachedByScale) {
  int made = 0;
  TextureMaker maker = [&](const RgbaBitmap&) -> TextureHandle {
    ++made;
    return std::make_shared<FakeTexture>();
  };
  TemplateMiniatureCache cache;
  // One frame over all 84 cards makes only the budget's worth.
  MiniatureBudget frame;
  int shown = 0;
  for (int id = 0; id < 84; ++id) shown += template_miniature(cache, static_cast<std::uint8_t>(id), 1.0f, frame, maker) != nullptr;
  EXPECT_EQ(made, kMiniaturesPerFrame);
  EXPECT_EQ(shown, kMiniaturesPerFrame);
  EXPECT_TRUE(frame.deferred);  // the rest wait: the window asks for the next frame
  // Later frames fill in the rest and reuse what was made.
  int frames = 1;
  bool last_deferred = true;
  while (cache.textures.size() < 84 && frames < 100) {
    MiniatureBudget next;
    for (int id = 0; id < 84; ++id) (void)template_miniature(cache, static_cast<std::uint8_t>(id), 1.0f, next, maker);
    last_deferred = next.deferred;
    ++frames;
  }
  EXPECT_FALSE(last_deferred);  // the frame that made the last ones leaves nothing waiting
  EXPECT_EQ(made, 84);
  EXPECT_EQ(frames, (84 + kMiniaturesPerFrame - 1) / kMiniaturesPerFrame);
  // A new scale starts afresh.
  MiniatureBudget rescaled;
  EXPECT_TRUE(template_miniature(cache, 5, 2.0f, rescaled, maker));
  EXPECT_EQ(cache.textures.size(), 1u);
  // A failed upload is not stored and does not block a later try.
  TemplateMiniatureCache empty;
  MiniatureBudget b;
  EXPECT_FALSE(template_miniature(empty, 1, 1.0f, b, [](const RgbaBitmap&) { return TextureHandle{}; }));
  EXPECT_TRUE(empty.textures.empty());
}

}  // namespace
}  // namespace vantrel
