// The three library windows driven through a few headless ImGui frames: the
// widgets are found by their probe names and clicked with mouse events.
#include <sstream>

#include <gtest/gtest.h>
#include <imgui.h>

#include "app/support/app_fixture.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/windows/windows.h"

namespace vantrel::ui {
namespace {

// An ImGui context without a window, with probing on so widgets can be found.
class HeadlessUi {
 public:
  HeadlessUi() {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 900);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    e2e_probe_enable(test::scratch_dir("library-probe") / "probe.txt");
  }
  ~HeadlessUi() {
    e2e_probe_enable({});
    ImGui::DestroyContext(context_);
  }

  // One frame with `body` inside a fixed window of the given size.
  template <class Body>
  void frame(ImVec2 size, Body&& body) {
    e2e_probe_begin_frame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("library window", nullptr, ImGuiWindowFlags_NoSavedSettings);
    body();
    ImGui::End();
    ImGui::Render();
  }

  // The centre of a probed widget of the last frame; none when it was not drawn.
  std::optional<ImVec2> centre(const std::string& name) const {
    std::istringstream lines(e2e_probe_text());
    std::string kind, key;
    float x0, y0, x1, y1;
    while (lines >> kind >> key) {
      if (kind == "rect") {
        lines >> x0 >> y0 >> x1 >> y1;
        if (key == name) return ImVec2((x0 + x1) / 2, (y0 + y1) / 2);
      } else {
        lines >> x0;
      }
    }
    return std::nullopt;
  }

  // Clicks the named widget: move, press, release, one frame each (the body runs every frame).
  template <class Body>
  void click(const std::string& name, ImVec2 size, Body&& body) {
    auto at = centre(name);
    ASSERT_TRUE(at) << name << " was not drawn";
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = *at;  // ImGui 1.86 reads the mouse state, not events
    frame(size, body);
    io.MouseDown[0] = true;
    frame(size, body);
    io.MouseDown[0] = false;
    frame(size, body);
  }

 private:
  ImGuiContext* context_;
};

const ImVec2 kChooserSize(880, 560);

TEST(TemplateChooserWindow, CardButtonsRecordTheirChoice) {
  HeadlessUi ui;
  test::AppFixture f;
  std::vector<TemplateChoice> choices;
  auto body = [&] {
    if (auto c = template_chooser_window(f.app, false)) choices.push_back(*c);
  };
  ui.frame(kChooserSize, body);
  EXPECT_TRUE(ui.centre("template_add_page_0"));
  EXPECT_FALSE(ui.centre("template_add_page_83"));  // far below the visible rows: not drawn

  ui.click("template_add_page_3", kChooserSize, body);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].kind, TemplateChoice::Kind::AddPage);
  EXPECT_EQ(choices[0].template_id, 3);

  // The Action chip filters in the same frame; its first card is template 39.
  ui.click("template_chip_3", kChooserSize, body);
  EXPECT_EQ(f.app.template_category, 3);
  EXPECT_FALSE(ui.centre("template_apply_0"));
  ui.click("template_apply_39", kChooserSize, body);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1].kind, TemplateChoice::Kind::Apply);
  EXPECT_EQ(choices[1].template_id, 39);
}

TEST(TemplateChooserWindow, SearchFieldFiltersTheGrid) {
  HeadlessUi ui;
  test::AppFixture f;
  auto body = [&] { (void)template_chooser_window(f.app, false); };
  ui.frame(kChooserSize, body);
  ui.click("template_search", kChooserSize, body);
  ImGui::GetIO().AddInputCharactersUTF8("  GRID ");  // typed into the focused field
  ui.frame(kChooserSize, body);
  ui.frame(kChooserSize, body);
  EXPECT_EQ(f.app.template_search, "  GRID ");
  EXPECT_TRUE(ui.centre("template_add_page_12"));
  EXPECT_FALSE(ui.centre("template_add_page_0"));
}

// The frame's step after the chooser: "+ Page" appends the template's page and shows it.
TEST(TemplateChoiceStep, AddPageAppendsAndShowsThePageAndClosesTheChooser) {
  test::AppFixture f;
  f.app.project = test::make_test_project(5);
  f.app.current_page = 1;
  f.app.templates_open = true;
  act_on_template_choice(f.app, {TemplateChoice::Kind::AddPage, 7});
  ASSERT_EQ(f.app.project.pages.size(), 6u);
  EXPECT_EQ(f.app.current_page, 5u);
  EXPECT_EQ(f.app.project.pages[5].name, "Page 6");
  EXPECT_FALSE(f.app.templates_open);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_EQ(f.app.status->first, "Added page: Full-Page Panel");

  f.app.templates_open = true;
  PageId shown = f.app.project.pages[5].id;
  act_on_template_choice(f.app, {TemplateChoice::Kind::Apply, 3});
  EXPECT_EQ(f.app.project.pages.size(), 6u);
  EXPECT_EQ(f.app.project.pages[5].id, shown);  // applied in place, the page keeps its id
  EXPECT_FALSE(f.app.templates_open);
  EXPECT_EQ(f.app.status->first, "Applied layout: Four-Panel Grid");
}

const ImVec2 kLibrarySize(740, 520);

TEST(AssetLibraryWindow, ChipsFilterAndNameButtonsChoose) {
  HeadlessUi ui;
  test::AppFixture f;
  std::vector<AssetEntry> chosen;
  auto body = [&] {
    if (auto e = asset_library_window(f.app, false)) chosen.push_back(*e);
  };
  ui.frame(kLibrarySize, body);
  EXPECT_TRUE(ui.centre("asset_vector/starburst_bam"));
  ui.click("asset_chip_2", kLibrarySize, body);
  EXPECT_EQ(f.app.asset_category, 2);
  EXPECT_FALSE(ui.centre("asset_vector/starburst_bam"));
  ui.click("asset_vector/badge_2", kLibrarySize, body);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].id, "vector/badge_2");
  EXPECT_EQ(chosen[0].name, "Badge #2");
}

const ImVec2 kScriptSize(540, 520);

TEST(ScriptWindow, AppendPagesIsDisabledUntilTheScriptHasContent) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.script_open = true;
  f.app.script_text.clear();
  auto body = [&] { script_window(f.app, false); };
  ui.frame(kScriptSize, body);
  ui.click("script_append", kScriptSize, body);
  EXPECT_EQ(f.app.project.pages.size(), 2u);
  EXPECT_TRUE(f.app.undo_stack.empty());

  ui.click("script_load_sample", kScriptSize, body);
  EXPECT_EQ(f.app.script_text, sample_script(false));
  ui.click("script_append", kScriptSize, body);
  EXPECT_EQ(f.app.project.pages.size(), 3u);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_FALSE(f.app.script_open);
}

// Escape leaves the script field without taking back what was typed in it.
TEST(ScriptWindow, EscapeLeavesTheFieldAndKeepsTheTypedScript) {
  constexpr int kEscapeKey = 27;
  HeadlessUi ui;
  test::AppFixture f;
  f.app.script_open = true;
  f.app.script_text = "Title: Old";
  auto body = [&] { script_window(f.app, false); };
  ui.frame(kScriptSize, body);
  ui.click("script_text", kScriptSize, body);
  ImGuiIO& io = ImGui::GetIO();
  io.AddInputCharactersUTF8(" and new");
  ui.frame(kScriptSize, body);
  ASSERT_NE(f.app.script_text.find("and new"), std::string::npos) << f.app.script_text;
  io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
  io.KeysDown[kEscapeKey] = true;
  ui.frame(kScriptSize, body);
  io.KeysDown[kEscapeKey] = false;
  ui.frame(kScriptSize, body);
  ui.frame(kScriptSize, body);
  EXPECT_NE(f.app.script_text.find("and new"), std::string::npos) << f.app.script_text;
  EXPECT_EQ(f.app.script_text.find("Title: Old"), 0u);
  EXPECT_TRUE(f.app.script_open);
}

}  // namespace
}  // namespace vantrel::ui
