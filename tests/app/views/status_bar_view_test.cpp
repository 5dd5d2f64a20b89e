/*
 * Checks the texts and states the status bar is drawn from. An `AppFixture` supplies an editor
 * with a two-page project and a clock that the tests advance by hand. `status_bar_view` turns that
 * state into plain values, which the tests compare. The page arrows run as commands on the same
 * editor, so their effect is read back from its fields.
 */
#include "app/views/status_bar_view.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/commands/page_commands.h"
#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;

TEST(StatusBarZoom, StepsClampAndLabels) {
  // The sum is clamped to 0.25..2.5: 0.3 - 0.1 = 0.2 becomes 0.25, and 2.45 + 0.1 = 2.55 becomes
  // 2.5. A NaN zoom, which plain comparisons would not clamp, must come out as the lower limit.
  struct Step {
    float zoom, delta, want;
  } steps[] = {{0.3f, -0.1f, 0.25f}, {2.45f, 0.1f, 2.5f}, {2.5f, 0.1f, 2.5f}, {1.0f, 0.1f, 1.1f},
               {0.25f, -0.1f, 0.25f}, {std::nanf(""), 0.1f, 0.25f}};
  for (const auto& s : steps) EXPECT_FLOAT_EQ(zoom_button_step(s.zoom, s.delta), s.want) << s.zoom;
  // Percentages are rounded to the nearest whole number, so 0.255 gives about 25.5 and then 26%.
  // NaN reads as 0 and infinity as the largest 32-bit int, not whatever a plain cast would give.
  struct Label {
    float zoom;
    const char* text;
  } labels[] = {{0.85f, "85%"}, {1.25f, "125%"}, {0.255f, "26%"}, {std::nanf(""), "0%"},
                {std::numeric_limits<float>::infinity(), "2147483647%"}};
  for (const auto& l : labels) EXPECT_EQ(zoom_percent_label(l.zoom), l.text) << l.zoom;
  EXPECT_EQ(zoom_menu_label(kZoomMenuPercents.front()), "50%");
  EXPECT_EQ(zoom_menu_label(kZoomMenuPercents.back()), "200%");
  EXPECT_STREQ(fit_page_label(false), "Fit Page (Ctrl+0)");
  EXPECT_STREQ(fit_page_label(true), "自适应 (Ctrl+0)");
}

TEST(StatusBarView, PagesAndButtons) {
  AppFixture f;
  f.app.project.pages.resize(1);
  StatusBarView one = status_bar_view(f.app, false, f.services.now());
  EXPECT_EQ(one.page_label, "Page 1/1");
  EXPECT_FALSE(one.previous_enabled);
  EXPECT_FALSE(one.next_enabled);

  AppFixture g;
  // Three copies on top of the fixture's two pages make five. `current_page` counts from 0, so
  // index 1 is labelled page 2.
  for (int i = 0; i < 3; ++i) g.app.project.pages.push_back(g.app.project.pages[0]);
  g.app.current_page = 1;
  StatusBarView mid = status_bar_view(g.app, true, g.services.now());
  EXPECT_EQ(mid.page_label, "第 2/5");
  EXPECT_TRUE(mid.previous_enabled);
  EXPECT_TRUE(mid.next_enabled);
  EXPECT_STREQ(mid.previous_tooltip, "上一页 (PageUp)");
  EXPECT_STREQ(mid.whats_new_label, "v1.1.0 更新说明");
  EXPECT_STREQ(status_bar_view(g.app, false, g.services.now()).next_tooltip, "Next Page (PageDown)");
}

TEST(StatusBarView, SelectionSummaryOnlyForTheCurrentPage) {
  AppFixture f;
  ComicElement& e = f.app.project.pages[0].elements[1];
  e.kind = ElementKind::Balloon;
  e.frame.size = {320.4, 179.6};
  e.rotationDegrees = -7.4;
  EXPECT_FALSE(selection_summary(f.app));
  f.app.select_element(e.id);
  EXPECT_EQ(selection_summary(f.app), "Balloon · 320×180 · -7°");
  // A width that is not a number is shown as 0, and 0.4 degrees rounds down to 0.
  e.frame.size.width = std::nan("");
  e.rotationDegrees = 0.4;
  EXPECT_EQ(selection_summary(f.app), "Balloon · 0×180 · 0°");
  f.app.current_page = 1;  // the selection names an element of another page
  EXPECT_FALSE(selection_summary(f.app));
  for (auto [kind, name] : {std::pair{ElementKind::Panel, "Panel"}, {ElementKind::Caption, "Caption"},
                            {ElementKind::Lettering, "Lettering"}, {ElementKind::Image, "Image"},
                            {ElementKind::Sticker, "Sticker"}})
    EXPECT_STREQ(element_kind_name(kind), name);
}

TEST(StatusBarView, TheMessageShowsForFourAndAHalfSecondsWithARepaint) {
  AppFixture f;
  f.app.set_status("Project saved (.vantrel)");
  StatusBarView fresh = status_bar_view(f.app, false, f.services.now());
  EXPECT_EQ(fresh.message, "Project saved (.vantrel)");
  EXPECT_EQ(fresh.repaint_after, kStatusRepaintSeconds);
  // The limit is exclusive: at 4499 ms the message is still there, at 4500 ms it and the repaint
  // request are gone.
  f.services.advance(4499ms);
  EXPECT_TRUE(status_bar_view(f.app, false, f.services.now()).message);
  f.services.advance(1ms);
  StatusBarView old = status_bar_view(f.app, false, f.services.now());
  EXPECT_FALSE(old.message);
  EXPECT_FALSE(old.repaint_after);
  EXPECT_TRUE(f.app.status);  // kept, only not drawn
}

TEST(StatusBarView, PageArrowsClearTheSelectionAndEditing) {
  AppFixture f;
  auto& page = f.app.project.pages[0];
  // Selection, corner editing and inline editing are all switched on first, so the page change has
  // something to clear.
  for (const auto& e : page.elements) f.app.toggle_multi_select(e.id);
  f.app.edit_corners = true;
  f.app.inline_edit = page.elements[0].id;
  go_to_previous_page(f.app);  // none before page 1: nothing changes
  EXPECT_EQ(f.app.selected_ids.size(), 3u);
  go_to_next_page(f.app);
  EXPECT_EQ(f.app.current_page, 1u);
  EXPECT_TRUE(f.app.selected_ids.empty());
  EXPECT_FALSE(f.app.selected);
  EXPECT_FALSE(f.app.edit_corners);
  EXPECT_FALSE(f.app.inline_edit);
  // Page index 1 is the last of two, so another step forward stays there.
  go_to_next_page(f.app);
  EXPECT_EQ(f.app.current_page, 1u);
}

TEST(BannerAndPromptTexts, BothLanguages) {
  EXPECT_STREQ(draft_banner_view(false).message, "Recovered an unsaved draft from your last session:");
  EXPECT_STREQ(draft_banner_view(false).restore, "Restore Draft");
  EXPECT_STREQ(draft_banner_view(true).discard, "忽略并删除");
  EXPECT_STREQ(unsaved_prompt_view(false).save, "Save & Continue");
  EXPECT_STREQ(unsaved_prompt_view(false).dont_save, "Don't Save");
  EXPECT_STREQ(unsaved_prompt_view(true).cancel, "取消");
}

}  // namespace
}  // namespace vantrel
