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

#include "app/commands/asset_insert.h"
#include "app/library/asset_catalogue.h"
#include "app/library/script_pages_view.h"
#include "app/library/template_catalogue.h"
#include "app/frame/keyboard.h"
#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"
#include "util/utf8.h"

namespace vantrel::ui {
namespace {

// Characters beyond Latin-1 of `text` that the interface's glyph list lacks.
std::string missing_glyphs(std::string_view text) {
  std::string_view known = interface_glyph_text();
  std::string missing;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    char32_t cp = utf8_decode(text, i, len);
    if (cp >= 0x100 && known.find(text.substr(i, len)) == std::string_view::npos) missing += text.substr(i, len);
    i += len;
  }
  return missing;
}

// The status texts that the shell's own steps set in the Chinese interface
// are drawn with glyphs the atlas holds.
TEST(InterfaceGlyphs, TheShellsChineseStatusTextsAreCovered) {
  using namespace std::chrono_literals;
  test::AppFixture f;
  f.app.chinese = true;
  std::vector<std::string> texts;
  auto note = [&] {
    ASSERT_TRUE(f.app.status);
    texts.push_back(f.app.status->first);
  };
  f.app.checkpoint();
  f.app.undo();
  note();
  f.app.redo();
  note();
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  FrameInput copy;
  copy.keys = {{Key::C, kModCtrl}};
  run_keyboard_step(f.app, copy);
  note();
  insert_asset(f.app, AssetEntry{"badge-star", "Star", {}, AssetCategory::BadgesAndDividers, false});
  note();
  f.services.refuse_threads = true;  // the autosave job cannot start: it counts as failed
  f.app.dirty = true;
  f.services.advance(20s);
  start_autosave(f.app);
  poll_autosave(f.app);
  note();
  for (const auto& text : texts) EXPECT_EQ(missing_glyphs(text), "") << text;
}

// The Chinese texts of the template chooser, the asset library and the script window.
TEST(InterfaceGlyphs, TheLibraryWindowsChineseTextsAreCovered) {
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
  ScriptWindowView script = script_window_view("标题：屋顶", true);
  texts.emplace_back(script_intro(true));
  texts.push_back(script.detection);
  texts.emplace_back(script.load_sample_label);
  texts.emplace_back(script.append_label);
  texts.emplace_back(script.close_label);
  test::AppFixture f;
  f.app.script_text = "标题：屋顶";
  append_script_pages(f.app, true);
  texts.push_back(f.app.status->first);
  std::string all;
  for (const auto& t : texts) all += missing_glyphs(t);
  EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace vantrel::ui
