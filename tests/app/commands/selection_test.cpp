/*
 * Checks how the primary selection and the set of selected ids stay in step: selecting narrows the
 * set to one or none, toggling adds or removes an element and moves the primary, and collecting
 * turns the ids into elements.
 */
#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;

TEST(Selection, SelectMakesExactlyOneOrNone) {
  AppFixture f;
  const auto& els = f.app.project.pages[0].elements;
  f.app.selected_ids = {els[0].id, els[1].id, els[2].id};
  f.app.select_element(els[1].id);
  EXPECT_EQ(f.app.selected, els[1].id);
  EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{els[1].id});
  f.app.select_element(std::nullopt);
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.selected_ids.empty());
  // Selecting is not an edit, so it leaves no undo step and no unsaved mark.
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_FALSE(f.app.dirty);
}

TEST(Selection, ToggleAddsRemovesAndPromotes) {
  AppFixture f;
  const auto& els = f.app.project.pages[0].elements;
  f.app.select_element(els[0].id);
  f.app.toggle_multi_select(els[1].id);  // unselected: becomes primary, others kept
  EXPECT_EQ(f.app.selected, els[1].id);
  EXPECT_EQ(f.app.selected_ids.size(), 2u);
  f.app.toggle_multi_select(els[1].id);  // the primary of two: the other takes over
  EXPECT_EQ(f.app.selected, els[0].id);
  f.app.toggle_multi_select(els[0].id);  // the only one: nothing left
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.selected_ids.empty());
}

TEST(Selection, CollectReturnsCopiesInStackingOrder) {
  AppFixture f;
  const auto& els = f.app.project.pages[0].elements;
  // Three ids go in but two elements come out, because the last id belongs to the other page. The
  // result follows the order of the page's elements, not that of the set.
  std::set<ElementId> ids{els[2].id, els[0].id, f.app.project.pages[1].elements[0].id};
  auto got = collect_selected_elements(els, ids);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, els[0].id);
  EXPECT_EQ(got[1].id, els[2].id);
  EXPECT_TRUE(collect_selected_elements(els, {}).empty());
}

}  // namespace
}  // namespace vantrel
