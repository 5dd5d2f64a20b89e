#include "app/ui/interface_fonts.h"

#include <gtest/gtest.h>

namespace vantrel::ui {
namespace {

TEST(InterfaceGlyphs, OnlyCharactersTheAtlasLacksAskForARebuild) {
  EXPECT_FALSE(add_interface_glyphs("Plain ASCII and Latin-1: café"));
  EXPECT_FALSE(add_interface_glyphs("已撤销"));  // the interface's own texts are in the atlas
  EXPECT_FALSE(add_interface_glyphs("\xff\xfe broken bytes"));
  EXPECT_TRUE(add_interface_glyphs("龘 new"));
  EXPECT_FALSE(add_interface_glyphs("龘 again"));
}

TEST(InterfaceGlyphs, TheInterfaceTextsCoverTheWindowTitles) {
  std::string_view text = interface_glyph_text();
  for (std::string_view needed : {"分", "镜", "导", "剧", "—", "↩", "↪"})
    EXPECT_NE(text.find(needed), std::string_view::npos) << needed;
}

}  // namespace
}  // namespace vantrel::ui
