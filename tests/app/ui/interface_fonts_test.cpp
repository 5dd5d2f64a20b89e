#include "app/ui/interface_fonts.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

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

// A context of the test's own for the atlas; the fonts are forgotten before it goes.
class AtlasContext {
 public:
  AtlasContext() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400.0f, 300.0f);
    io.DeltaTime = 1.0f / 60.0f;
  }
  ~AtlasContext() {
    forget_interface_fonts();
    ImGui::DestroyContext(context_);
  }
  AtlasContext(const AtlasContext&) = delete;
  AtlasContext& operator=(const AtlasContext&) = delete;

 private:
  ImGuiContext* context_;
};

// The atlas merges each face at sixteen sizes: every size reads one buffer of the face that the
// program keeps (the atlas neither owns nor copies it), so the bytes it was handed add up to one
// copy of each face. After the upload the atlas lets go of them and still draws; a rebuild
// gathers them again.
TEST(InterfaceFonts, TheAtlasIsHandedOneCopyOfEachFace) {
  AtlasContext context;
  ImGuiIO& io = ImGui::GetIO();
  for (int build = 0; build < 2; ++build) {
    install_interface_fonts(io, 1.0f);
    std::map<const void*, int> buffers;  // each buffer handed over, with its size
    std::map<int, int> reads;            // how many faces of the atlas read a file of this size
    for (const ImFontConfig& config : io.Fonts->ConfigData) {
      if (std::string_view(config.Name).starts_with("ProggyClean")) continue;  // ImGui's own, decompressed
      EXPECT_FALSE(config.FontDataOwnedByAtlas);
      buffers[config.FontData] = config.FontDataSize;
      ++reads[config.FontDataSize];
    }
    std::map<int, int> buffers_of_size;
    std::size_t handed = 0;
    for (const auto& [data, size] : buffers) {
      ++buffers_of_size[size];
      handed += static_cast<std::size_t>(size);
    }
    for (const auto& [size, count] : buffers_of_size) EXPECT_EQ(count, 1) << "copies of a face of " << size << " bytes";
    // RedHatText, Bangers and Bebas are carried in the program; a CJK face and a symbol face
    // come from the system when it has them. The CJK face is merged into all sixteen faces.
    ASSERT_GE(buffers.size(), 3u);
    EXPECT_LE(buffers.size(), 5u);
    const int largest = buffers_of_size.rbegin()->first;
    if (interface_fonts().has_cjk) {
      EXPECT_EQ(reads[largest], 16);
    }
    EXPECT_LT(handed, static_cast<std::size_t>(largest) + (4u << 20)) << "bytes handed to the atlas";

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ASSERT_TRUE(pixels);
    release_interface_font_inputs(io);
    EXPECT_TRUE(io.Fonts->ConfigData.empty());
    EXPECT_EQ(io.Fonts->TexPixelsAlpha8, nullptr);
    EXPECT_EQ(io.Fonts->TexPixelsRGBA32, nullptr);
    ImGui::NewFrame();
    ImGui::Begin("##t");
    ImGui::PushFont(interface_fonts().bold);
    ImGui::TextUnformatted(interface_fonts().has_cjk ? "导出 Export" : "Export");
    ImGui::PopFont();
    const ImVec2 text = ImGui::CalcTextSize("Export");
    ImGui::End();
    ImGui::Render();
    EXPECT_GT(text.x, 20.0f);
  }
}


// Draws one frame that writes `text` in some of the interface's fonts.
void draw_with_the_fonts(const char* text) {
  ImGui::NewFrame();
  ImGui::Begin("##t");
  const InterfaceFonts& f = interface_fonts();
  for (ImFont* font : {f.body, f.tiny, f.bold, f.bold_title, f.mono}) {
    ImGui::PushFont(font);
    ImGui::TextUnformatted(text);
    ImGui::PopFont();
  }
  ImGui::End();
  ImGui::Render();
}

// A new character asks for an atlas built on a worker: the current one stays as it was and
// keeps drawing, and the one swapped in between frames has the character in every font, with
// the faces read from one buffer each and its pixels ready for the upload.
TEST(InterfaceFonts, ANewCharacterIsBuiltIntoANewAtlasOffTheFrame) {
  AtlasContext context;
  ImGuiIO& io = ImGui::GetIO();
  install_interface_fonts(io, 1.0f);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  release_interface_font_inputs(io);
  if (!interface_fonts().has_cjk) GTEST_SKIP() << "no Chinese face on this system";
  ImFontAtlas* const first = io.Fonts;
  constexpr ImWchar kNew = 0x9750;  // 靐, in no interface text

  ASSERT_TRUE(add_interface_glyphs("靐"));
  request_interface_atlas(1.0f);
  EXPECT_TRUE(interface_atlas_on_the_way());
  EXPECT_EQ(io.Fonts, first);
  EXPECT_EQ(interface_fonts().body->ContainerAtlas, first);
  EXPECT_EQ(interface_fonts().body->FindGlyphNoFallback(kNew), nullptr);
  draw_with_the_fonts("靐 meanwhile");  // the old atlas draws the fallback glyph

  OwnedAtlas old;
  for (int i = 0; i < 20000 && !old; ++i) {
    ASSERT_TRUE(interface_atlas_on_the_way());
    old = swap_in_interface_atlas(io);
    if (!old) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(old);
  EXPECT_EQ(old.get(), first);
  EXPECT_NE(io.Fonts, first);
  EXPECT_FALSE(interface_atlas_on_the_way());
  const InterfaceFonts& f = interface_fonts();
  EXPECT_EQ(io.FontDefault, f.body);
  for (ImFont* font : {f.body, f.tiny, f.small, f.note, f.medium, f.large, f.bold, f.bold_small, f.bold_medium,
                       f.bangers, f.bebas, f.label, f.field_label, f.bold_tiny, f.bold_label, f.bold_title, f.mono}) {
    ASSERT_TRUE(font);
    EXPECT_EQ(font->ContainerAtlas, io.Fonts);
    if (font != f.mono) {
      EXPECT_NE(font->FindGlyphNoFallback(kNew), nullptr);
    }
  }
  EXPECT_NE(f.body->FindGlyphNoFallback(U'导'), nullptr);  // the interface's own characters stay
  EXPECT_NE(io.Fonts->TexPixelsRGBA32, nullptr);            // what the OpenGL back end uploads
  std::map<int, std::set<const void*>> buffers;             // the buffers of each size handed over
  for (const ImFontConfig& config : io.Fonts->ConfigData) {
    if (std::string_view(config.Name).starts_with("ProggyClean")) continue;
    EXPECT_FALSE(config.FontDataOwnedByAtlas);
    buffers[config.FontDataSize].insert(config.FontData);
  }
  for (const auto& [size, seen] : buffers) EXPECT_EQ(seen.size(), 1u) << "copies of a face of " << size << " bytes";
  release_interface_font_inputs(io);
  old.reset();
  draw_with_the_fonts("靐 now");
}

// Going away while an atlas is being built waits for it, so the build is over before its context.
TEST(InterfaceFonts, ForgettingTheFontsWaitsForTheAtlasBeingBuilt) {
  AtlasContext context;
  ImGuiIO& io = ImGui::GetIO();
  install_interface_fonts(io, 1.0f);
  add_interface_glyphs("麤");
  request_interface_atlas(1.0f);
  forget_interface_fonts();
  EXPECT_FALSE(interface_atlas_on_the_way());
  EXPECT_EQ(swap_in_interface_atlas(io), nullptr);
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

#include "app/views/export_view.h"
#include "app/views/shelf_view.h"
#include "app/views/top_bar_view.h"
#include "app/views/whats_new_view.h"

namespace vantrel::ui {
namespace {

// Every Chinese text of the bars and the export and What's New windows is in the atlas.
TEST(InterfaceGlyphs, TheBarsAndWindowsChineseTextsAreCovered) {
  test::AppFixture f;
  f.app.prefs.recent_files = {"/tmp/a.vantrel"};
  std::vector<std::string> texts;
  for (bool narrow : {false, true}) {
    for (bool dark : {false, true}) {
      f.app.set_theme(dark);
      const TopBarView bar = top_bar_view(f.app, true, narrow);
      texts.push_back(bar.recent_heading);
      for (const auto* group : {&bar.file, &bar.history, &bar.windows, &bar.right})
        for (const BarItem& item : *group) {
          texts.push_back(item.label);
          texts.push_back(item.tooltip);
        }
    }
  }
  for (const ShelfButton& b : shelf_buttons(true)) texts.push_back(b.label);
  texts.push_back("你好！嗯……轰！请先截图 (Win+Shift+S) 或复制一张图片");
  for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg}) {
    f.app.export_format = format;
    f.app.exporting = true;
    f.app.project.pages[0].elements.clear();
    for (bool current : {false, true}) {
      f.app.export_current_page_only = current;
      const ExportView v = export_view(f.app, true);
      for (const std::string& t : {v.format_label, v.pages_label, v.resolution_label, v.preflight, *v.progress,
                                   v.open_file_label, v.show_folder_label, v.start_label, v.close_label})
        texts.push_back(t);
      for (const auto& c : v.pages) texts.push_back(c.label);
      for (const auto& c : v.resolutions) texts.push_back(c.label);
      if (v.transparent_label) texts.push_back(*v.transparent_label);
      if (v.note) texts.push_back(*v.note);
    }
  }
  f.app.last_export = ExportOutcome{{"a.png"}, 1, 300};
  texts.push_back(export_view(f.app, true).result->outcome_line);
  for (std::size_t failed : {1u, 3u}) {
    f.app.last_export = ExportError("x", ExportPageFailure{failed, 4, {}});
    for (bool chinese : {false, true}) texts.push_back(*export_view(f.app, chinese).result->failed_page_line);
  }
  const WhatsNewView notes = whats_new_view(true);
  texts.push_back(notes.intro);
  texts.push_back(notes.release_notes_label);
  texts.push_back(notes.close_label);
  for (const WhatsNewItem& item : notes.items) {
    texts.push_back("• " + item.heading);
    texts.push_back(item.description);
  }
  for (const auto& text : texts) EXPECT_EQ(missing_glyphs(text), "") << text;
}

}  // namespace
}  // namespace vantrel::ui

#include "app/commands/page_commands.h"
#include "app/commands/project_commands.h"
#include "app/pages/page_cards.h"
#include "app/views/status_bar_view.h"

namespace vantrel::ui {
namespace {

TEST(InterfaceGlyphs, TheFileCommandsStatusBarPromptAndPagesPanelTextsAreCovered) {
  test::AppFixture f;
  f.app.chinese = true;
  std::vector<std::string> texts;
  auto note = [&] { texts.push_back(f.app.status ? f.app.status->first : ""); };
  new_project(f.app);
  note();
  texts.push_back(f.app.project.title);
  add_page_from_template(f.app, 0);
  note();
  f.services.save_answers = {test::scratch_dir("glyphs") / "zh.vantrel"};
  ASSERT_TRUE(save_current_project(f.app, false));
  note();
  open_project_path(f.app, *f.app.project_path);
  note();
  ASSERT_TRUE(save_project(f.app.project, set_aside_draft_path(f.app.settings_dir)).ok());
  f.app.offer_draft({set_aside_draft_path(f.app.settings_dir)});
  restore_recovery_draft(f.app);
  note();
  StatusBarView bar = status_bar_view(f.app, true, f.services.now());
  for (const std::string& t : {bar.page_label, std::string(bar.previous_tooltip), std::string(bar.next_tooltip),
                               std::string(bar.whats_new_label), std::string(fit_page_label(true))})
    texts.push_back(t);
  DraftBannerView banner = draft_banner_view(true);
  UnsavedPromptView prompt = unsaved_prompt_view(true);
  PagesPanelTexts pages = pages_panel_texts(true);
  for (const char* t : {banner.message, banner.restore, banner.discard, prompt.save, prompt.dont_save, prompt.cancel,
                        pages.header, pages.add_blank, pages.up, pages.down, pages.del, pages.dup})
    texts.push_back(t);
  for (const auto& text : texts) EXPECT_EQ(missing_glyphs(text), "") << text;
}

}  // namespace
}  // namespace vantrel::ui
