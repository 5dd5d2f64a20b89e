#include "render/text/font_set.h"

#include <gtest/gtest.h>

#include "assets/embedded_assets.h"
#include "render/text/font_files.h"
#include "render/text/glyph_advances.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

const FontSet& system_fonts() {
  static const FontSet fonts = [] {
    auto set = load_font_set();
    EXPECT_TRUE(set.ok()) << set.error();
    return set.ok() ? std::move(*set) : FontSet{};
  }();
  return fonts;
}

// A set whose one fallback is a second parse of Bangers: distinct from the named faces.
FontSet set_with_stand_in_fallback() {
  auto set = load_font_set(std::span<const FallbackGroup>{});
  EXPECT_TRUE(set.ok());
  auto stand_in = FontFace::from_static(embedded_asset(kBangersFontAsset), 0);
  EXPECT_TRUE(stand_in.ok());
  set->cjk_fallbacks.push_back(*stand_in);
  return std::move(*set);
}

std::string write_embedded(const std::filesystem::path& dir, std::string_view asset, std::string_view name) {
  const auto bytes = embedded_asset(asset);
  const auto path = dir / name;
  test::write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return path.string();
}

TEST(FontSet, EmbeddedFacesParseWithTheirMetrics) {
  auto set = load_font_set(std::span<const FallbackGroup>{});
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_TRUE(set->cjk_fallbacks.empty());
  struct Case { const FontFace* face; const char* family; int ascent; int descent; };
  const Case cases[] = {{&set->regular, "Red Hat Text", 1018, -305},
                        {&set->bangers, "Bangers", 883, -181},
                        {&set->bebas, "Bebas Neue", 900, -300}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.face->family_name(), c.family);
    EXPECT_EQ(c.face->ascent(), c.ascent) << c.family;
    EXPECT_EQ(c.face->descent(), c.descent) << c.family;
    EXPECT_NE(c.face->glyph_index(U'A'), 0u) << c.family;
    EXPECT_EQ(c.face->glyph_index(U'中'), 0u) << c.family;
  }
  EXPECT_FLOAT_EQ(set->regular.unit_scale(1323.0f), 1.0f);
}

TEST(FontSet, SystemFallbacksComeInScriptOrderAndCoverTheirScript) {
  const FontSet& fonts = system_fonts();
  if (fonts.cjk_fallbacks.empty()) GTEST_SKIP() << "no CJK fonts on this system";
  EXPECT_LE(fonts.cjk_fallbacks.size(), 3u);
  EXPECT_TRUE(fonts.cjk_fallbacks.front().has_glyph(U'中'));
  if (fonts.cjk_fallbacks.size() == 3) {
    EXPECT_TRUE(fonts.cjk_fallbacks[1].has_glyph(U'あ'));
    EXPECT_TRUE(fonts.cjk_fallbacks[2].has_glyph(U'한'));
  }
}

TEST(FontSet, UnusableFallbackFilesAreSkippedAndLaterGroupsMoveUp) {
  const auto dir = test::scratch_dir("font_set_groups");
  test::write_file(dir / "garbage.ttc", "not a font at all");
  const std::string bebas = write_embedded(dir, kBebasFontAsset, "bebas.ttf");
  const std::string bangers = write_embedded(dir, kBangersFontAsset, "bangers.ttf");
  const std::vector<FallbackGroup> groups = {
      // Chinese: a missing file, garbage, and a real font without Chinese glyphs.
      {U'中', {{dir / "missing.ttc", 0}, {dir / "garbage.ttc", 0}, {bebas, 0}}},
      // Japanese: a face index the file does not have, then a usable face.
      {0, {{bangers, 7}, {bangers, 0}}},
      {U'한', {}},
  };
  auto set = load_font_set(groups);
  ASSERT_TRUE(set.ok()) << set.error();
  ASSERT_EQ(set->cjk_fallbacks.size(), 1u);
  EXPECT_EQ(set->cjk_fallbacks[0].family_name(), "Bangers");
  EXPECT_FALSE(set->cjk_fallbacks[0].same_face(set->bangers));
}

TEST(FontSet, PickFontByScriptAndName) {
  const FontSet fonts = set_with_stand_in_fallback();
  const FontFace* fallback = &fonts.cjk_fallbacks[0];
  struct Case { const char* name; const char* text; const FontFace* want; };
  const Case cases[] = {
      {"Bangers", "你好世界", fallback},           // CJK only: first fallback whatever the name
      {"", "你好！", fallback},
      {"Bangers", "你好A", &fonts.bangers},        // one ASCII letter keeps the named face
      {"", "你好7", &fonts.regular},               // one digit too
      {"BebasNeue-Regular", "Привет", &fonts.bebas},  // at or below U+2E7F: by name
      {"", "αβγ …", &fonts.regular},
      {"Bangers-Regular", "POW", &fonts.bangers},
      {"Bebas Bangers", "POW", &fonts.bangers},    // "Bangers" is tested before "Bebas"
      {"bangers", "POW", &fonts.regular},          // exact case
      {"Helvetica", "POW", &fonts.regular},
  };
  for (const Case& c : cases) EXPECT_TRUE(pick_font(fonts, c.name, c.text).same_face(*c.want)) << c.name << " " << c.text;

  FontSet bare = fonts.clone();
  bare.cjk_fallbacks.clear();
  EXPECT_TRUE(pick_font(bare, "Bebas", "你好").same_face(bare.bebas));
}

TEST(FontSet, CloneSharesFaces) {
  const FontSet fonts = set_with_stand_in_fallback();
  const FontSet copy = fonts.clone();
  EXPECT_TRUE(copy.regular.same_face(fonts.regular));
  EXPECT_TRUE(copy.cjk_fallbacks[0].same_face(fonts.cjk_fallbacks[0]));
}

// A font file is held once: a second reader of the same file (the interface beside the
// lettering's fallbacks, or a path through a link) gets the buffer already held; once nobody
// holds it, it is read anew.
TEST(FontFiles, AFileIsHeldOnceWhileAnyoneHoldsIt) {
  const auto dir = test::scratch_dir("font_files");
  const std::string bangers = write_embedded(dir, kBangersFontAsset, "bangers.ttf");
  std::filesystem::remove(dir / "link.ttf");
  std::filesystem::create_symlink(bangers, dir / "link.ttf");
  std::filesystem::create_directories(dir / "folder.ttf");

  {
    const std::vector<FallbackGroup> groups = {{0, {{bangers, 0}}}, {0, {{dir / "link.ttf", 0}}}};
    auto set = load_font_set(groups);
    ASSERT_TRUE(set.ok()) << set.error();
    ASSERT_EQ(set->cjk_fallbacks.size(), 2u);
    const FontBytes held = shared_font_file(bangers);
    ASSERT_TRUE(held);
    EXPECT_GT(held.use_count(), 1) << "the set's faces hold the same bytes";
    EXPECT_EQ(shared_font_file(dir / "link.ttf"), held);
    EXPECT_EQ(held->size(), embedded_asset(kBangersFontAsset).size());
    test::write_file(bangers, "changed");
    EXPECT_EQ(shared_font_file(bangers), held) << "still held: not read again";
  }
  const FontBytes fresh = shared_font_file(bangers);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(std::string(fresh->begin(), fresh->end()), "changed");
  for (const auto& bad : {dir / "missing.ttf", dir / "folder.ttf"}) EXPECT_FALSE(shared_font_file(bad)) << bad;
}

TEST(GlyphAdvances, FollowTheUnitScaleOfTheServingFace) {
  const FontSet& fonts = system_fonts();
  const float size = 40.0f;
  const FontFace& regular = fonts.regular;
  const std::u32string text = U"Ab \t";
  const auto adv = glyph_advances(text, regular, fonts.cjk_fallbacks, size);
  ASSERT_EQ(adv.size(), 4u);
  const float height = static_cast<float>(regular.ascent() - regular.descent());
  EXPECT_FLOAT_EQ(adv[0], static_cast<float>(regular.advance_units(regular.glyph_index(U'A'))) * size / height);
  EXPECT_FLOAT_EQ(adv[1], static_cast<float>(regular.advance_units(regular.glyph_index(U'b'))) * size / height);
  EXPECT_GE(adv[2], 0.22f * size);  // a space takes at least 0.22 of the size
  EXPECT_GE(adv[3], 0.22f * size);  // a tab is served by the primary face, glyph or not

  // The same size gives another face its own scale.
  const auto bangers = glyph_advances(U"A", fonts.bangers, {}, size);
  const float bh = static_cast<float>(fonts.bangers.ascent() - fonts.bangers.descent());
  EXPECT_FLOAT_EQ(bangers[0],
                  static_cast<float>(fonts.bangers.advance_units(fonts.bangers.glyph_index(U'A'))) * size / bh);

  // A character the face lacks comes from the first fallback that has it, at its scale.
  if (!fonts.cjk_fallbacks.empty()) {
    const FontFace& cjk = fonts.cjk_fallbacks[0];
    const auto mixed = glyph_advances(U"中", regular, fonts.cjk_fallbacks, size);
    const float ch = static_cast<float>(cjk.ascent() - cjk.descent());
    EXPECT_FLOAT_EQ(mixed[0], static_cast<float>(cjk.advance_units(cjk.glyph_index(U'中'))) * size / ch);
  }
  // Missing from every face: the primary face's missing glyph, at least 0.22 of the size.
  const auto missing = glyph_advances(U"\U0001F9FF", regular, {}, size);
  EXPECT_FLOAT_EQ(missing[0], std::max(static_cast<float>(regular.advance_units(0)) * size / height, 0.22f * size));
}

}  // namespace
}  // namespace vantrel
