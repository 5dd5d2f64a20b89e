// Every Chinese text of the three library windows is drawn with glyphs the
// interface atlas holds.
#include <gtest/gtest.h>

#include "app/library/asset_catalogue.h"
#include "app/library/script_pages_view.h"
#include "app/library/template_catalogue.h"
#include "app/support/app_fixture.h"
#include "app/ui/interface_fonts.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

// Collects the characters the atlas text lacks, once per occurrence, so an empty result means full
// cover. A character is looked up by its whole byte sequence, which in valid UTF-8 cannot match
// across two neighbours. Code points below 0x100 are skipped and never reported.
std::string missing_glyphs(std::string_view text) {
  std::string_view known = ui::interface_glyph_text();
  std::string missing;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    char32_t cp = utf8_decode(text, i, len);
    if (cp >= 0x100 && known.find(text.substr(i, len)) == std::string_view::npos) missing += text.substr(i, len);
    i += len;
  }
  return missing;
}

TEST(LibraryGlyphs, ChineseTextsAreInTheAtlas) {
  std::vector<std::string> texts;
  TemplateChooserView chooser = template_chooser_view(kAllTemplates, "", true);
  for (const auto& chip : chooser.chips) texts.emplace_back(chip.label);
  texts.emplace_back(chooser.search_hint);
  texts.emplace_back(chooser.apply_label);
  texts.emplace_back(chooser.apply_tooltip);
  texts.emplace_back(chooser.add_page_label);
  AssetLibraryView assets = asset_library_view(kAllAssets, true);
  for (const auto& chip : assets.chips) texts.emplace_back(chip.label);
  texts.emplace_back(assets.tooltip);
  // The script carries a title so that the detection line includes its title part and the brackets
  // around it.
  ScriptWindowView script = script_window_view("标题：屋顶", true);
  texts.emplace_back(script_intro(true));
  texts.push_back(script.detection);
  texts.emplace_back(script.load_sample_label);
  texts.emplace_back(script.append_label);
  texts.emplace_back(script.close_label);
  test::AppFixture f;
  // A title alone builds one page and so sets the status read below; a blank script would leave it
  // unset.
  f.app.script_text = "标题：屋顶";
  append_script_pages(f.app, true);
  texts.push_back(f.app.status->first);
  std::string all;
  // Joining the gaps of all texts makes a failure print the absent characters themselves.
  for (const auto& t : texts) all += missing_glyphs(t);
  EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace vantrel
