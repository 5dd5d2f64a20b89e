#include "app/inspector/multi_sections.h"

#include <gtest/gtest.h>

#include "app/commands/element_commands.h"
#include "app/support/app_fixture.h"
#include "app/support/glyph_check.h"
#include "app/support/undo_check.h"
#include "app/inspector/page_sections.h"
#include "app/inspector/third_tab_sections.h"

namespace vantrel {
namespace {

// The first page holds a (x 100, w 50), b (x 300, w 100) and c (x 0, locked).
struct Multi : test::AppFixture {
  std::vector<ComicElement>& elements() { return app.project.pages[0].elements; }
  ComicElement& el(std::size_t i) { return elements()[i]; }
  Multi() {
    el(0).frame = {{100, 10}, {50, 40}};
    el(1).frame = {{300, 60}, {100, 20}};
    el(2).frame = {{0, 200}, {80, 80}};
    el(2).isLocked = true;
  }
  void select(std::initializer_list<std::size_t> which) {
    app.select_element(std::nullopt);
    for (std::size_t i : which) app.toggle_multi_select(el(i).id);
  }
};

TEST(MultiSelection, CountLineAndButtonTexts) {
  EXPECT_EQ(selection_count_text(2, false), "2 items selected (Shift+click or drag box)");
  EXPECT_EQ(selection_count_text(3, true), "已同时选中 3 个对象（拖动或点击下方对齐）");
  EXPECT_STREQ(batch_action_text(BatchAction::DeleteSelected, false), "Delete Selected");
  EXPECT_STREQ(batch_action_text(BatchAction::Deselect, true), "取消选择");
  EXPECT_STREQ(kAlignButtons[4].en, "Center V");
}

// The worked example: each button aligns through align_selected, one undo step.
TEST(MultiSelection, AlignButtonsMoveTheUnlockedAlongTheirAxis) {
  struct Case {
    std::uint8_t mode;
    double a, b;  // x (modes 0-2) or y (3-5) of a and b afterwards
  };
  const Case cases[] = {{0, 100, 100}, {1, 225, 200}, {2, 350, 300}, {3, 10, 10}, {4, 25, 35}, {5, 40, 60}};
  for (const Case& c : cases) {
    Multi f;
    f.select({0, 1});
    ASSERT_EQ(f.app.selected_ids.size(), 2u);
    test::expect_one_undoable_step(f, [&] {
      align_selected(f.app, kAlignButtons[c.mode].mode);
      bool horizontal = c.mode < 3;
      EXPECT_EQ(horizontal ? f.el(0).frame.origin.x : f.el(0).frame.origin.y, c.a) << int(c.mode);
      EXPECT_EQ(horizontal ? f.el(1).frame.origin.x : f.el(1).frame.origin.y, c.b) << int(c.mode);
      EXPECT_EQ(f.el(0).frame.size.width, 50);  // sizes stay
    });
  }
}

// A locked member counts for the bounds but does not move.
TEST(MultiSelection, MixedLocksAlignAroundTheLockedOne) {
  Multi f;
  f.el(1).frame.origin.x = 400;
  f.select({1, 2});
  align_selected(f.app, 0);
  EXPECT_EQ(f.el(1).frame.origin.x, 0);
  EXPECT_EQ(f.el(2).frame.origin.x, 0);
  EXPECT_TRUE(f.el(2).isLocked);
}

TEST(MultiSelection, BatchActions) {
  {  // Lock All then Unlock All: two steps, the count unchanged.
    Multi f;
    f.select({0, 1, 2});
    run_batch_action(f.app, BatchAction::LockAll);
    EXPECT_TRUE(f.el(0).isLocked && f.el(1).isLocked);
    run_batch_action(f.app, BatchAction::UnlockAll);
    EXPECT_FALSE(f.el(0).isLocked || f.el(1).isLocked || f.el(2).isLocked);
    EXPECT_EQ(f.app.undo_stack.size(), 2u);
    EXPECT_EQ(f.app.selected_ids.size(), 3u);
  }
  {  // Duplicate All: copies on top in page order, locks kept, the copies selected.
    Multi f;
    f.select({2, 0});
    run_batch_action(f.app, BatchAction::DuplicateAll);
    ASSERT_EQ(f.elements().size(), 5u);
    EXPECT_EQ(f.el(3).frame.origin.x, 120);
    EXPECT_EQ(f.el(4).frame.origin.x, 20);
    EXPECT_TRUE(f.el(4).isLocked);
    EXPECT_EQ(f.app.selected_ids, (std::set<ElementId>{f.el(3).id, f.el(4).id}));
    EXPECT_EQ(f.app.selected, f.el(4).id);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
  }
  {  // Deselect: no document change, no undo step.
    Multi f;
    f.select({0, 1});
    ComicProject before = f.app.project.clone();
    run_batch_action(f.app, BatchAction::Deselect);
    EXPECT_TRUE(f.app.selected_ids.empty());
    EXPECT_FALSE(f.app.selected);
    EXPECT_EQ(f.app.project, before);
    EXPECT_TRUE(f.app.undo_stack.empty());
    EXPECT_FALSE(f.app.dirty);
  }
  {  // Delete with a mix removes the unlocked and keeps the locked selected.
    Multi f;
    f.el(1).isLocked = true;
    f.select({0, 1, 2});
    run_batch_action(f.app, BatchAction::DeleteSelected);
    EXPECT_EQ(f.elements().size(), 2u);
    EXPECT_EQ(f.app.selected_ids.size(), 2u);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
  }
  {  // Only locked ones: nothing removed, no step, the status says so.
    Multi f;
    f.el(0).isLocked = true;
    f.select({0, 2});
    f.app.chinese = true;
    run_batch_action(f.app, BatchAction::DeleteSelected);
    EXPECT_EQ(f.elements().size(), 3u);
    EXPECT_TRUE(f.app.undo_stack.empty());
    ASSERT_TRUE(f.app.status);
    EXPECT_EQ(f.app.status->first, "选中元素均已锁定");
  }
}

// Every Chinese text of these sections is drawn with glyphs the atlas holds.
TEST(MultiSelection, ChineseTextsOfTheSectionsAreInTheGlyphList) {
  std::vector<std::string> texts{selection_count_text(2, true), tail_tip_text(true), edit_corners_label(true),
                                 instant_alpha_label(true), filter_label(true), page_name_label(true),
                                 change_layout_text(true), asset_library_text(true),
                                 balloon_tails_view({}, true).count_label};
  for (const AlignButton& b : kAlignButtons) texts.push_back(b.zh);
  for (auto a : {BatchAction::DuplicateAll, BatchAction::Deselect, BatchAction::LockAll, BatchAction::UnlockAll,
                 BatchAction::DeleteSelected})
    texts.push_back(batch_action_text(a, true));
  for (const LetteringPreset& p : kLetteringPresets) texts.push_back(p.zh);
  ComicElement e;
  for (const auto& s : lettering_depth_view(e, true)) texts.push_back(s.label);
  for (const auto& b : panel_shape_view(e, true)) texts.push_back(b.text);
  ColorFiltersView cf = color_filters_view(e, true);
  for (const auto& s : cf.adjustments) texts.push_back(s.label);
  texts.push_back(cf.tolerance.label);
  texts.push_back(cf.strength.label);
  for (std::size_t i = 0; i < kPageThemes.size(); ++i) texts.push_back(theme_tooltip(i, true));
  for (const char* hint : gesture_hints(true)) texts.push_back(hint);
  test::expect_in_glyph_list(texts);
}

}  // namespace
}  // namespace vantrel
