/*
 * Checks what the script window shows for a text and what its two actions do to the app. The
 * detection line and the append button's state are computed from the text and the language alone.
 * Loading a sample replaces the script text and nothing undoable, while appending adds pages,
 * shows the first new one and can be undone in one step. The page count announced beforehand and
 * the pages then built follow the same rule of six panels to a page.
 */
#include "app/library/script_pages_view.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"
#include "script/script_parser.h"

namespace vantrel {
namespace {

std::string panels(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "Panel " + std::to_string(i) + ": shot\n";
  return s;
}

TEST(ScriptWindowView, DetectionLineAndAppendEnabled) {
  struct Case {
    std::string script;
    bool chinese;
    const char* line;
    bool enabled;
  };
  // Pages are panels divided by six, rounded up, and at least one: 6 gives 1, 7 gives 2, 13 gives
  // 3. A title or a panel is enough to enable the button, so a title with 0 panels does and empty
  // text does not.
  const Case cases[] = {
      {"", false, "Detected: 0 panel(s) across 1 page(s)", false},
      {"", true, "识别结果：0 个分镜格 · 预计生成 1 页", false},
      {"Title: ROOFTOP", false, "Detected: 0 panel(s) across 1 page(s) · Title \"ROOFTOP\"", true},
      {"标题：屋顶", true, "识别结果：0 个分镜格 · 预计生成 1 页 · 标题「屋顶」", true},
      {panels(6), false, "Detected: 6 panel(s) across 1 page(s)", true},
      {panels(7), false, "Detected: 7 panel(s) across 2 page(s)", true},
      {panels(12), false, "Detected: 12 panel(s) across 2 page(s)", true},
      {panels(13), true, "识别结果：13 个分镜格 · 预计生成 3 页", true},
      {sample_script(false), false, "Detected: 4 panel(s) across 1 page(s) · Title \"ROOFTOP EXPRESS\"", true},
  };
  for (const Case& c : cases) {
    ScriptWindowView v = script_window_view(c.script, c.chinese);
    EXPECT_EQ(v.detection, c.line) << c.script;
    EXPECT_EQ(v.append_enabled, c.enabled) << c.script;
  }
  EXPECT_EQ(script_window_view("", true).append_label, "追加新页到漫画");
  EXPECT_EQ(script_window_view("", false).close_label, "Close");
  EXPECT_EQ(estimated_script_pages(0), 1u);
  EXPECT_EQ(estimated_script_pages(18), 3u);
}

TEST(ScriptWindowView, LoadSampleFollowsTheLanguage) {
  test::AppFixture f;
  load_sample_script(f.app, false);
  EXPECT_EQ(f.app.script_text.size(), 349u);
  load_sample_script(f.app, true);
  // The second load replaces the first text: 414 bytes, not 349 + 414.
  EXPECT_EQ(f.app.script_text.size(), 414u);
  EXPECT_EQ(f.app.script_text.substr(0, 7), "Title: ");
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_FALSE(f.app.dirty);
}

TEST(AppendScriptPages, AppendsAfterTheLastPageWithOneUndoStep) {
  test::AppFixture f;
  f.app.project.pages.push_back(f.app.project.pages[0].clone());
  f.app.project.pages[2].id = Uuid::random_v4();
  // Page 2 of 3 is current, so new pages at the end prove that they follow the last page and not
  // the current one.
  f.app.current_page = 1;
  ElementId chosen = f.app.project.pages[1].elements[0].id;
  // Selection, inline edit, corner editing, the fit request and the open window are all set
  // opposite to what appending must leave, so each check below can fail.
  f.app.select_element(chosen);
  f.app.inline_edit = chosen;
  f.app.edit_corners = true;
  f.app.fit_requested = false;
  f.app.script_open = true;
  f.app.script_text = panels(7);
  ComicProject before = f.app.project.clone();

  append_script_pages(f.app, false);
  // 3 pages plus the 2 that 7 panels need.
  ASSERT_EQ(f.app.project.pages.size(), 5u);
  EXPECT_EQ(f.app.current_page, 3u);  // page 4 is shown
  EXPECT_EQ(f.app.project.pages[3].name, "Page 4");
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.selected_ids.empty());
  EXPECT_FALSE(f.app.inline_edit);
  EXPECT_FALSE(f.app.edit_corners);
  EXPECT_TRUE(f.app.fit_requested);
  EXPECT_TRUE(f.app.dirty);
  EXPECT_FALSE(f.app.script_open);
  EXPECT_EQ(f.app.script_text, panels(7));
  EXPECT_EQ(f.app.status->first, "Built 2 comic page(s) from script");  // no final full stop
  // The pages that were there before need a recorded revision as well, not just the two new ones.
  for (const auto& page : f.app.project.pages) EXPECT_TRUE(f.app.page_revisions.contains(page.id));

  ASSERT_EQ(f.app.undo_stack.size(), 1u);
  f.app.undo();
  EXPECT_EQ(f.app.project.pages.size(), before.pages.size());
  EXPECT_EQ(f.app.project.pages[2].id, before.pages[2].id);
}

TEST(AppendScriptPages, ChineseStatusAndTitleOnlyScript) {
  test::AppFixture f;
  f.app.script_open = true;
  f.app.script_text = "标题：屋顶";
  append_script_pages(f.app, true);
  ASSERT_EQ(f.app.project.pages.size(), 3u);
  EXPECT_EQ(f.app.status->first, "已根据剧本自动生成 1 页漫画");
}

TEST(AppendScriptPages, NothingBuiltKeepsTheWindowAndTheUndoStep) {
  test::AppFixture f;
  f.app.script_open = true;
  f.app.script_text = "  \n\n";
  append_script_pages(f.app, false);
  EXPECT_EQ(f.app.project.pages.size(), 2u);
  EXPECT_TRUE(f.app.script_open);
  // The undo step is there although no page was built, while the project stays unmarked as
  // changed.
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_FALSE(f.app.dirty);
  EXPECT_FALSE(f.app.status);
}

}  // namespace
}  // namespace vantrel
