/*
 * Checks that switching a page to another layout keeps its photos: the template supplies the
 * panels, the old page supplies its id, the photos and the balloons. Two tests call
 * layout_keeping_photos on hand-built pages and compare the result element by element. The last
 * one runs the command on a fixture app and looks at undo, selection, textures and status.
 */
#include "app/commands/layout_commands.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;
using test::make_test_element;

// Filling the data with one byte value makes photos with different bytes compare unequal. The
// filter must follow a photo into a template panel, while assetIdentifier must stay behind.
ComicElement photo_panel(double x, std::uint8_t byte) {
  ComicElement e = make_test_element(ElementKind::Panel, x);
  e.imageData = ImageData(std::vector<std::uint8_t>(16, byte));
  e.imageScale = 1.5;
  e.imageFilter = ImageFilter::Noir;
  e.assetIdentifier = "not-copied";
  return e;
}

ComicPage two_panel_template() {
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "Page 1";
  page.elements = {make_test_element(ElementKind::Panel, 500), make_test_element(ElementKind::Panel, 600),
                   make_test_element(ElementKind::Balloon, 700)};
  return page;
}

TEST(LayoutKeepingPhotos, FillsPanelsInOrderAppendsTheRestAndKeepsOverlays) {
  ComicPage old_page;
  old_page.id = Uuid::random_v4();
  old_page.elements = {photo_panel(0, 1), make_test_element(ElementKind::Balloon, 5), photo_panel(10, 2),
                       photo_panel(20, 3), make_test_element(ElementKind::Balloon, 25)};
  ComicPage fresh = two_panel_template();
  // Copied before the call, so the ids and frames compared below are those the template went in
  // with.
  ComicPage expected_panels = fresh;
  std::size_t kept = 0;
  ComicPage out = layout_keeping_photos(old_page, fresh, kept);
  EXPECT_EQ(kept, 3u);
  EXPECT_EQ(out.id, old_page.id);
  // Two template panels, one photo panel left over and two old balloons: 2 + 1 + 2 = 5.
  ASSERT_EQ(out.elements.size(), 5u);
  // Template panels with the first two photos, keeping their own frames and ids.
  EXPECT_EQ(out.elements[0].id, expected_panels.elements[0].id);
  EXPECT_EQ(out.elements[0].frame, expected_panels.elements[0].frame);
  EXPECT_EQ(out.elements[0].imageData, old_page.elements[0].imageData);
  EXPECT_EQ(out.elements[0].imageFilter, ImageFilter::Noir);
  EXPECT_FALSE(out.elements[0].assetIdentifier);
  EXPECT_EQ(out.elements[1].imageData, old_page.elements[2].imageData);
  // The third photo panel whole, then the old balloons; the template's balloon is gone.
  EXPECT_EQ(out.elements[2], old_page.elements[3]);
  EXPECT_EQ(out.elements[3], old_page.elements[1]);
  EXPECT_EQ(out.elements[4], old_page.elements[4]);
}

TEST(LayoutKeepingPhotos, APageWithoutPhotosOrOverlaysBecomesTheTemplatePage) {
  ComicPage old_page;
  old_page.id = Uuid::random_v4();
  old_page.elements = {make_test_element(ElementKind::Panel, 0)};
  ComicPage fresh = two_panel_template();
  // Starting at 9 shows that the count is written even when there is no photo to keep.
  std::size_t kept = 9;
  ComicPage out = layout_keeping_photos(old_page, fresh, kept);
  EXPECT_EQ(kept, 0u);
  // The page id is the one thing taken from the old page here; the name, the panels and the
  // template's balloon all stay.
  fresh.id = old_page.id;
  EXPECT_EQ(out, fresh);
}

TEST(LayoutKeepingPhotos, TheCommandPushesUndoClearsTheSelectionAndSaysWhatItDid) {
  AppFixture f;
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  // An empty entry is enough, because the test looks at whether the map gets cleared.
  f.app.photo_textures[f.app.project.pages[0].elements[0].id] = {};
  PageId old_id = f.app.project.pages[0].id;
  apply_layout_keeping_photos(f.app, 3);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.photo_textures.empty());
  EXPECT_TRUE(f.app.fit_requested);
  EXPECT_TRUE(f.app.dirty);
  EXPECT_EQ(f.app.project.pages[0].id, old_id);
  EXPECT_EQ(f.app.status->first, "Applied layout: " + bridge::template_name(3));
  // No valid page: the undo step and the status still come.
  f.app.current_page = 7;
  apply_layout_keeping_photos(f.app, 3);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

}  // namespace
}  // namespace vantrel
