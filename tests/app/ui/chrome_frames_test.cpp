// The top bar, the shelf and the export window in a few headless ImGui frames
// fed real pointer and keyboard events.
#include <sstream>

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/support/app_fixture.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/main_window.h"

namespace vantrel::ui {
namespace {

struct HeadlessUi {
  ImGuiContext* context = ImGui::CreateContext();
  MainWindowLayout layout;
  std::filesystem::path probe_file = test::scratch_dir("chrome-frames") / "probe.txt";
  HeadlessUi() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440.0f, 900.0f);
    io.DeltaTime = 1.0f / 60.0f;
    // A body font of fractional size, as the interface's 14.5 points: the title
    // bar is then of fractional height too.
    ImFontConfig config;
    config.SizePixels = 14.5f;
    io.Fonts->AddFontDefault(&config);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    e2e_probe_enable(probe_file);
  }
  ~HeadlessUi() {
    e2e_probe_enable({});
    ImGui::DestroyContext(context);
  }
  void frame(EditorApp& app) {
    e2e_probe_begin_frame();
    ImGui::NewFrame();
    draw_main_window(app, app.chinese, layout, 1.0f);
    ImGui::Render();
    e2e_probe_end_frame();
  }
  // The rectangle recorded under `name` in the last frame (min, max).
  std::optional<std::pair<ImVec2, ImVec2>> rect_of(const std::string& name) {
    std::istringstream lines(e2e_probe_text());
    std::string kind, n;
    float x0, y0, x1, y1;
    while (lines >> kind >> n) {
      if (kind == "rect" && lines >> x0 >> y0 >> x1 >> y1) {
        if (n == name) return std::make_pair(ImVec2(x0, y0), ImVec2(x1, y1));
      } else {
        std::string rest;
        std::getline(lines, rest);
      }
    }
    return std::nullopt;
  }
  std::optional<ImVec2> centre_of(const std::string& name) {
    auto r = rect_of(name);
    if (!r) return std::nullopt;
    return ImVec2((r->first.x + r->second.x) * 0.5f, (r->first.y + r->second.y) * 0.5f);
  }
  float width_of(const std::string& name) {
    auto r = rect_of(name);
    return r ? r->second.x - r->first.x : 0.0f;
  }
  // A press and release over the widget, a frame for each event.
  bool click(EditorApp& app, const std::string& name) {
    frame(app);  // content-sized windows settle a frame after they change
    frame(app);
    std::optional<ImVec2> at = centre_of(name);
    if (!at) return false;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = *at;
    frame(app);
    io.MouseDown[0] = true;
    frame(app);
    io.MouseDown[0] = false;
    frame(app);
    return true;
  }
};

TEST(ChromeFrames, TheExportButtonOpensTheWindowWhichSizesToItsContent) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();  // no pages: the canvas makes no texture
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_export"));
  EXPECT_TRUE(f.app.export_open);
  for (int i = 0; i < 4; ++i) ui.frame(f.app);
  ImGuiWindow* w = ImGui::FindWindowByName(export_title(false));
  ASSERT_NE(w, nullptr);
  // ImGui floors the fitted size: with a title bar of fractional height a
  // content-sized window would show a scrollbar for half a pixel.
  EXPECT_FALSE(w->ScrollbarY);
  EXPECT_GE(w->Size.x, 410.0f);

  ASSERT_TRUE(ui.click(f.app, "export_format_png"));
  EXPECT_EQ(f.app.export_format, ExportFormat::Png);
  ASSERT_TRUE(ui.click(f.app, "export_dpi_96"));
  EXPECT_EQ(f.app.export_dpi, 96u);
  ASSERT_TRUE(ui.click(f.app, "export_close"));
  EXPECT_FALSE(f.app.export_open);
}

TEST(ChromeFrames, ADisabledUndoIgnoresItsClickAndAnEnabledOneUndoes) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_undo"));
  EXPECT_TRUE(f.app.redo_stack.empty());
  f.app.checkpoint();
  f.app.project.title = "Changed";
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_undo"));
  EXPECT_EQ(f.app.project.title, "Test Comic");
  EXPECT_EQ(f.app.redo_stack.size(), 1u);
}

TEST(ChromeFrames, TypingInTheNameFieldMarksChangesWithoutUndo) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_title"));
  ImGui::GetIO().AddInputCharacter('!');
  ui.frame(f.app);
  EXPECT_NE(f.app.project.title.find('!'), std::string::npos) << f.app.project.title;
  EXPECT_TRUE(f.app.dirty);
  EXPECT_TRUE(f.app.undo_stack.empty());
}

// Escape leaves the name field with the typed name, which the unsaved mark then stands for.
TEST(ChromeFrames, EscapeLeavesTheNameFieldWithTheTypedName) {
  constexpr int kEscapeKey = 27;
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_title"));
  ImGuiIO& io = ImGui::GetIO();
  io.AddInputCharactersUTF8("Two");
  ui.frame(f.app);
  const std::string typed = f.app.project.title;  // typed where the click put the cursor
  ASSERT_NE(typed.find("Two"), std::string::npos) << typed;
  io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
  io.KeysDown[kEscapeKey] = true;
  ui.frame(f.app);
  io.KeysDown[kEscapeKey] = false;
  ui.frame(f.app);
  ui.frame(f.app);
  EXPECT_FALSE(io.WantTextInput);  // the field was left
  EXPECT_EQ(f.app.project.title, typed);
  EXPECT_TRUE(f.app.dirty);
  EXPECT_TRUE(f.app.undo_stack.empty());
}

TEST(ChromeFrames, ARecentPickWithUnsavedChangesWaitsForThePrompt) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  // A file name holding ImGui's id marker is shown whole.
  f.app.prefs.recent_files = {"/tmp/one##two.vantrel", "/tmp/two.vantrel"};
  f.app.dirty = true;
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "topbar_recent"));
  EXPECT_GT(ui.width_of("recent_0"), ImGui::CalcTextSize("one##two.vantrel", nullptr, false).x);
  ASSERT_TRUE(ui.click(f.app, "recent_1"));
  EXPECT_EQ(f.app.pending_action, PendingAction::open_path("/tmp/two.vantrel"));
}

TEST(ChromeFrames, TheShelfIsDrawnOnlyWhileSwitchedOn) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  ui.frame(f.app);
  // "+ Panel" runs its command (without a page only the undo step remains).
  ASSERT_TRUE(ui.click(f.app, "shelf_panel"));
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  ASSERT_TRUE(ui.click(f.app, "topbar_shelf"));
  EXPECT_FALSE(f.app.show_shelf);
  ui.frame(f.app);
  EXPECT_FALSE(ui.centre_of("shelf_panel"));
}

// The pages panel, the status bar and the Unsaved Changes prompt.
TEST(ChromeFrames, APageCardButtonIsOneUndoStepAndALabelClickChangesPage) {
  HeadlessUi ui;
  test::AppFixture f;  // two pages of plain panels: nothing for the canvas to upload
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "pages.dup.2"));
  ASSERT_EQ(f.app.project.pages.size(), 3u);
  EXPECT_EQ(f.app.project.pages[2].name, "Page 2 Copy");
  EXPECT_EQ(f.app.current_page, 2u);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  ASSERT_TRUE(ui.click(f.app, "pages.label.1"));
  EXPECT_EQ(f.app.current_page, 0u);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_FALSE(ui.centre_of("pages.up.1"));  // the first card has no "up"
  ASSERT_TRUE(ui.click(f.app, "pages.up.3"));
  EXPECT_EQ(f.app.project.pages[1].name, "Page 2 Copy");
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
  ASSERT_TRUE(ui.click(f.app, "pages.add_blank"));
  EXPECT_EQ(f.app.project.pages.size(), 4u);
  EXPECT_EQ(f.app.current_page, 3u);
}

// The vertices the page list's cards drew in the last frame.
int page_list_vertices() {
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
    if (std::string(w->Name).find("##page_list") != std::string::npos && w->Active) return w->DrawList->VtxBuffer.Size;
  return -1;
}

TEST(ChromeFrames, APageNameIsShownWholeInItsCard) {
  HeadlessUi ui;
  test::AppFixture f;
  // The same count of glyphs: a name holding ImGui's id marker draws as many as one without it.
  f.app.project.pages[0].name = "Ab##cd";
  ui.frame(f.app);
  ui.frame(f.app);
  int with_marker = page_list_vertices();
  f.app.project.pages[0].name = "Abxxcd";
  ui.frame(f.app);
  ui.frame(f.app);
  EXPECT_GT(with_marker, 0);
  EXPECT_EQ(with_marker, page_list_vertices());
}

TEST(ChromeFrames, TheCardButtonsKeepTheCardsMarginAtAnyScale) {
  HeadlessUi ui;
  test::AppFixture f;
  for (float scale : {1.0f, 2.0f}) {
    ImGui::GetIO().FontGlobalScale = scale;
    ui.frame(f.app);
    ui.frame(f.app);
    auto card = ui.rect_of("pages.card.1");
    auto dup = ui.rect_of("pages.dup.1");
    ASSERT_TRUE(card && dup);
    EXPECT_LE(dup->second.x, card->second.x - 8.0f * scale + 0.5f) << "scale " << scale;
  }
}

TEST(ChromeFrames, DelStandsAtTheCardRowsRightEndWithDupToItsLeft) {
  HeadlessUi ui;
  test::AppFixture f;
  for (bool chinese : {false, true}) {
    f.app.chinese = chinese;
    ui.frame(f.app);
    ui.frame(f.app);
    for (int card = 1; card <= 2; ++card) {
      auto frame = ui.rect_of("pages.card." + std::to_string(card));
      auto del = ui.rect_of("pages.del." + std::to_string(card));
      auto dup = ui.rect_of("pages.dup." + std::to_string(card));
      ASSERT_TRUE(frame && del && dup);
      EXPECT_LT(dup->second.x, del->first.x) << "card " << card << (chinese ? " zh" : " en");
      EXPECT_NEAR(del->second.x, frame->second.x - 8.0f, 1.0f);  // flush with the card's inner edge
    }
  }
  // One page: "Dup" alone takes the right end.
  f.app.chinese = false;
  f.app.project.pages.pop_back();
  ui.frame(f.app);
  ui.frame(f.app);
  auto frame = ui.rect_of("pages.card.1");
  auto dup = ui.rect_of("pages.dup.1");
  ASSERT_TRUE(frame && dup);
  EXPECT_FALSE(ui.rect_of("pages.del.1"));
  EXPECT_NEAR(dup->second.x, frame->second.x - 8.0f, 1.0f);
}

TEST(ChromeFrames, StatusBarArrowsAndZoomButtons) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.zoom = 2.45f;
  f.app.fit_requested = false;  // the canvas would fit the page on its first frame
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "status_previous_page"));  // disabled on the first page
  EXPECT_EQ(f.app.current_page, 0u);
  ASSERT_TRUE(ui.click(f.app, "status_next_page"));
  EXPECT_EQ(f.app.current_page, 1u);
  ASSERT_TRUE(ui.click(f.app, "status_zoom_in"));
  EXPECT_FLOAT_EQ(f.app.zoom, 2.5f);
  ASSERT_TRUE(ui.click(f.app, "status_zoom_out"));
  EXPECT_FLOAT_EQ(f.app.zoom, 2.4f);
}

TEST(ChromeFrames, TheZoomSliderTakesNoTypedNumber) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  f.app.fit_requested = false;
  ui.frame(f.app);
  ui.frame(f.app);
  std::optional<ImVec2> at = ui.centre_of("status_zoom_slider");
  ASSERT_TRUE(at);
  // Ctrl+click would turn an ImGui slider into a number field that takes any value.
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = *at;
  ui.frame(f.app);
  io.KeyCtrl = true;
  io.MouseDown[0] = true;
  ui.frame(f.app);
  io.MouseDown[0] = false;
  io.KeyCtrl = false;
  ui.frame(f.app);
  EXPECT_FALSE(io.WantTextInput);
  for (char c : std::string("50")) {
    io.AddInputCharacter(static_cast<unsigned>(c));
    ui.frame(f.app);
  }
  // The stand-in window maps no keys: without a map ImGui's Enter is key -1, out of KeysDown.
  constexpr int kEnterKey = 257;
  io.KeyMap[ImGuiKey_Enter] = kEnterKey;
  io.KeysDown[kEnterKey] = true;
  ui.frame(f.app);
  io.KeysDown[kEnterKey] = false;
  ui.frame(f.app);
  EXPECT_GE(f.app.zoom, 0.25f);
  EXPECT_LE(f.app.zoom, 2.5f);
}

TEST(ChromeFrames, ALongStatusMessageLeavesWhatsNewAtTheRightEnd) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  f.app.set_status("Open failed: " + std::string(300, 'x'));
  ui.frame(f.app);
  ui.frame(f.app);
  auto bar = ui.rect_of("panel_status_bar");
  auto button = ui.rect_of("status_whats_new");
  ASSERT_TRUE(bar && button);
  EXPECT_LE(button->second.x, bar->second.x);
  EXPECT_GT(button->first.x, bar->second.x - 200.0f);
}

TEST(ChromeFrames, ThePromptsCancelAndDontSave) {
  HeadlessUi ui;
  test::AppFixture f;
  f.app.project.pages.clear();
  f.app.dirty = true;
  f.app.pending_action = PendingAction::close();
  ui.frame(f.app);
  ASSERT_TRUE(ui.click(f.app, "prompt_cancel"));
  EXPECT_FALSE(f.app.pending_action);
  EXPECT_FALSE(f.app.close_window);
  f.app.pending_action = PendingAction::close();
  ASSERT_TRUE(ui.click(f.app, "prompt_dont_save"));
  EXPECT_FALSE(f.app.pending_action);
  EXPECT_TRUE(f.app.close_window);
  EXPECT_TRUE(f.app.close_confirmed);
}

}  // namespace
}  // namespace vantrel::ui
