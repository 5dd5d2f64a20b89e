#include "render/text/text_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "render/text/glyph_advances.h"
#include "render/text/glyph_coverage.h"

namespace vantrel {
namespace {

const FontSet& fonts() {
  static const FontSet set = [] {
    auto s = load_font_set();
    EXPECT_TRUE(s.ok()) << s.error();
    return std::move(*s);
  }();
  return set;
}

std::vector<std::u32string> lines_of(std::string_view text, float box_width = 1000.0f, float size = 20.0f) {
  return layout_text_block(fonts(), fonts().regular, text, size, 1.12f, box_width, 1000.0f).lines;
}

float advance(char32_t c, float size) { return served_advance(text_block_glyph(c, fonts().regular, fonts()), size); }

struct Canvas {
  std::uint32_t width, height;
  std::vector<std::uint32_t> px;
  Canvas(std::uint32_t w, std::uint32_t h) : width(w), height(h), px(w * h, 0) {}
  PixelTarget target() { return {px, width, height}; }
  int inked() const {
    int n = 0;
    for (auto p : px) n += p != 0;
    return n;
  }
  // Lowest row holding ink, or -1.
  int bottom_row() const {
    for (int y = static_cast<int>(height) - 1; y >= 0; --y)
      for (std::uint32_t x = 0; x < width; ++x)
        if (px[static_cast<std::size_t>(y) * width + x]) return y;
    return -1;
  }
};

TextBlockStyle style(float x, float y, float w, float h, float size = 20.0f) {
  TextBlockStyle s;
  s.size = size;
  s.box_x = x;
  s.box_y = y;
  s.box_width = w;
  s.box_height = h;
  s.color = {20, 30, 40, 255};
  return s;
}

TEST(TextBlockLayout, LineBreaks) {
  struct Case { const char* text; std::vector<std::u32string> want; };
  const Case cases[] = {
      {"a\r\n\r\nb", {U"a", U"", U"b"}},
      {"a\n", {U"a"}},
      {"a\n\nb\n", {U"a", U"", U"b"}},
      {"a\rb", {U"a\rb"}},  // a lone CR is an ordinary character
      {"end   ", {U"end"}},
      {"   \n \r\n\t", {}},  // only white space: nothing
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text), c.want) << c.text;
}

TEST(TextBlockLayout, WrapsAtSpacesAndBreaksLongWordsPerCharacter) {
  const float size = 20.0f;
  const float w_word = advance('a', size) * 3 + advance(' ', size);
  // Room for "aaa " and a bit: the second word moves down; trailing spaces go.
  EXPECT_EQ(lines_of("aaa aaa", w_word + 0.5f), (std::vector<std::u32string>{U"aaa", U"aaa"}));
  // A long word breaks between characters; each line holds at least one character,
  // even when one character alone is wider than the box.
  const float two = advance('m', size) * 2 + 0.1f;
  EXPECT_EQ(lines_of("mmmmm", two), (std::vector<std::u32string>{U"mm", U"mm", U"m"}));
  EXPECT_EQ(lines_of("mmm", 1.0f), (std::vector<std::u32string>{U"m", U"m", U"m"}));
  // A space that no longer fits opens the next line; the word that then does not
  // fit closes it, leaving an empty line between.
  const float full = advance('m', size) * 3;
  EXPECT_EQ(lines_of("mmm mmm", full), (std::vector<std::u32string>{U"mmm", U"", U"mmm"}));
}

TEST(TextBlockLayout, ShrinksByTenthsToTheFloorThenOverflows) {
  const auto layout = [](float size, float box_h) {
    return layout_text_block(fonts(), fonts().regular, "one\ntwo\nthree", size, 1.0f, 1000.0f, box_h);
  };
  // Room for three lines at 10 px: 20, 18, 16.2, 14.58, 13.12, 11.81, 10.63, 9.57 fits.
  float want = 20.0f;
  while (3.0f * want > 30.0f) want = std::max(want * 0.9f, 6.5f);
  EXPECT_FLOAT_EQ(layout(20.0f, 30.0f).size, want);
  EXPECT_LE(3.0f * want, 30.0f);
  // No room at all: shrink until the size is 7 or less, then draw overflowing.
  float floor_size = 20.0f;
  while (floor_size > 7.0f) floor_size = std::max(floor_size * 0.9f, 6.5f);
  const auto tiny = layout(20.0f, 1.0f);
  EXPECT_FLOAT_EQ(tiny.size, floor_size);
  EXPECT_EQ(tiny.lines.size(), 3u);
  EXPECT_FLOAT_EQ(layout(7.5f, 1.0f).size, 6.75f);
  EXPECT_FLOAT_EQ(layout(7.0f, 1.0f).size, 7.0f);
  EXPECT_LE(layout(1e30f, 1.0f).size, 7.0f);  // huge but finite: still ends at the floor
  // Sizes that are not drawable at all: no layout, no endless loop.
  for (float bad : {1.0f, 0.0f, -5.0f, INFINITY, -INFINITY, NAN}) EXPECT_TRUE(layout(bad, 1.0f).lines.empty()) << bad;
}

TEST(TextBlockLayout, FontSizeFallsBackToTheKindDefault) {
  const std::optional<double> cases[] = {std::nullopt, 0.0, -3.0, INFINITY, -INFINITY, NAN};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(text_block_font_size(c, 14.0), 14.0);
  EXPECT_DOUBLE_EQ(text_block_font_size(0.5, 16.0), 0.5);  // positive: kept (draws nothing at <= 1 px)
  EXPECT_DOUBLE_EQ(text_block_font_size(1e300, 16.0), 1e300);
}

TEST(TextBlock, DrawsInsideTheTargetAndOverflowsBelowTheBox) {
  Canvas c(120, 120);
  draw_text_block(c.target(), fonts(), fonts().regular, "Hi\nHi\nHi\nHi", style(4, 4, 100, 10, 20));
  EXPECT_GT(c.inked(), 0);
  // Shrunk to the floor and still taller than the 10-px box: drawn below it.
  EXPECT_GT(c.bottom_row(), 14);
  // Ink colour is the text colour where fully covered.
  Canvas big(120, 60);
  draw_text_block(big.target(), fonts(), fonts().regular, "Hi", style(4, 4, 100, 50, 40));
  bool solid = false;
  for (auto p : big.px) solid = solid || p == pack_argb32(20, 30, 40, 255);
  EXPECT_TRUE(solid);
}

TEST(TextBlock, GlyphsOutsideTheTargetAreDropped) {
  Canvas c(40, 20);
  draw_text_block(c.target(), fonts(), fonts().regular, "WWWWWWWWWW", style(-500, -300, 2000, 50, 30));
  draw_text_block(c.target(), fonts(), fonts().regular, "WWWWWWWWWW", style(1000, 1000, 2000, 50, 30));
  EXPECT_EQ(c.inked(), 0);
  // A huge size stays bounded: glyphs far larger than the target are not rasterized.
  draw_text_block(c.target(), fonts(), fonts().regular, "W", style(0, 0, 1e9f, 1e9f, 1e8f));
  // Partly outside: the inside part is drawn, nothing wraps to other rows.
  Canvas p(40, 40);
  draw_text_block(p.target(), fonts(), fonts().regular, "WWWW", style(20, 10, 200, 50, 30));
  EXPECT_GT(p.inked(), 0);
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < 18; ++x) EXPECT_EQ(p.px[y * p.width + x], 0u) << x << "," << y;
}

TEST(TextBlock, HostileInputEndsQuietly) {
  Canvas c(64, 64);
  const std::string long_word(200, 'm');
  const char* texts[] = {"\xff\xfe\xc3", "a\rb\r", "\x01\x02\x7f", long_word.c_str(), "中\n\n\n\n\n\n文"};
  const float numbers[] = {0.0f, -1.0f, NAN, INFINITY, 1e-30f, 1e30f};
  for (const char* text : texts)
    for (const float n : numbers) {
      auto s = style(n, n, n, n, 12.0f);
      s.line_height = n;
      s.rotation_degrees = n;
      s.pivot_x = n;
      draw_text_block(c.target(), fonts(), fonts().regular, text, s);
      auto sized = style(0, 0, 64, 64, n);
      draw_text_block(c.target(), fonts(), fonts().regular, text, sized);
    }
  // A target whose pixel store is shorter than it claims is left alone.
  std::vector<std::uint32_t> short_store(10, 0);
  draw_text_block(PixelTarget{short_store, 64, 64}, fonts(), fonts().regular, "Hi", style(0, 0, 64, 64));
  for (auto p : short_store) EXPECT_EQ(p, 0u);
}

TEST(TextBlock, CentresAndRotates) {
  Canvas left(100, 60), centred(100, 60);
  auto s = style(0, 0, 100, 60, 20);
  draw_text_block(left.target(), fonts(), fonts().regular, "I", s);
  s.centred = true;
  draw_text_block(centred.target(), fonts(), fonts().regular, "I", s);
  auto first_col = [](const Canvas& c) {
    for (std::uint32_t x = 0; x < c.width; ++x)
      for (std::uint32_t y = 0; y < c.height; ++y)
        if (c.px[y * c.width + x]) return static_cast<int>(x);
    return -1;
  };
  EXPECT_LT(first_col(left), 10);
  EXPECT_GT(first_col(centred), 40);

  // A rotation of 0.005 degrees draws unrotated; 90 degrees does not.
  Canvas plain(100, 60), tiny(100, 60), turned(100, 60);
  s.pivot_x = 50;
  s.pivot_y = 30;
  draw_text_block(plain.target(), fonts(), fonts().regular, "Hello", s);
  s.rotation_degrees = 0.005f;
  draw_text_block(tiny.target(), fonts(), fonts().regular, "Hello", s);
  s.rotation_degrees = 90.0f;
  draw_text_block(turned.target(), fonts(), fonts().regular, "Hello", s);
  EXPECT_EQ(plain.px, tiny.px);
  EXPECT_NE(plain.px, turned.px);
  EXPECT_GT(turned.inked(), 0);
}

TEST(TextBlock, MixedScriptsDrawFromTheFallback) {
  if (fonts().cjk_fallbacks.empty()) GTEST_SKIP() << "no CJK fonts on this system";
  Canvas latin(200, 40), mixed(200, 40);
  draw_text_block(latin.target(), fonts(), fonts().bangers, "AB", style(0, 0, 200, 40, 24));
  draw_text_block(mixed.target(), fonts(), fonts().bangers, "A中B", style(0, 0, 200, 40, 24));
  EXPECT_GT(mixed.inked(), latin.inked() + 50);  // the ideograph has ink of its own
}

TEST(TextBlock, TwoThreadsWithOneFontSetDrawTheSamePixels) {
  const std::string text = "Rooftop Express! 屋顶快车 — ready?\nNext stop: 東京 / 서울";
  auto render = [&] {
    Canvas c(360, 120);
    auto s = style(6, 6, 340, 100, 22);
    s.centred = true;
    s.rotation_degrees = 3.0f;
    s.pivot_x = 180;
    s.pivot_y = 60;
    for (int i = 0; i < 4; ++i) draw_text_block(c.target(), fonts(), fonts().regular, text, s);
    return c.px;
  };
  const auto alone = render();
  std::vector<std::uint32_t> a, b;
  std::thread ta([&] { a = render(); });
  std::thread tb([&] { b = render(); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, alone);
  EXPECT_EQ(b, alone);
  // A clone moved to another thread draws the same too.
  FontSet copy = fonts().clone();
  std::vector<std::uint32_t> c;
  std::thread tc([&, copy = std::move(copy)] {
    Canvas cv(360, 120);
    auto s = style(6, 6, 340, 100, 22);
    s.centred = true;
    s.rotation_degrees = 3.0f;
    s.pivot_x = 180;
    s.pivot_y = 60;
    for (int i = 0; i < 4; ++i) draw_text_block(cv.target(), copy, copy.regular, text, s);
    c = cv.px;
  });
  tc.join();
  EXPECT_EQ(c, alone);
}

}  // namespace
}  // namespace vantrel
