/*
 * Checks the operations that change or interpret a project in memory, without any JSON: working
 * out a balloon's tails, replacing a picture, giving out new ids, renumbering pages and stamping
 * the modification time. The tests build small projects from create functions or bare structs; a
 * bare struct stands for an element whose optional keys are unset. The two id operations treat
 * repeated ids in opposite ways: regenerate_ids keeps elements that shared an id together, while
 * make_element_ids_unique separates them.
 */
#include "model/document_ops.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ResolveBalloonTails, ListWinsSingleKeysFallBack) {
  ComicElement balloon = ComicElement::create(ElementKind::Balloon, {});
  // An empty list is still a list and means no tails. Only an absent list lets the single tail
  // keys count.
  balloon.balloonTails = std::vector<ComicBalloonTail>{};
  EXPECT_TRUE(resolve_balloon_tails(balloon).empty());

  ComicBalloonTail listed = ComicBalloonTail::create();
  listed.bend = 0.5;
  balloon.balloonTails = std::vector<ComicBalloonTail>{listed};
  EXPECT_EQ(resolve_balloon_tails(balloon), std::vector<ComicBalloonTail>{listed});

  // As read from an old file: only an anchor.
  ComicElement old;
  old.kind = ElementKind::Balloon;
  old.balloonTailAnchor = 0.5;
  // Resolved twice on purpose, to compare the ids of the two results.
  auto a = resolve_balloon_tails(old), b = resolve_balloon_tails(old);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].anchor, 0.5);
  // The values used here for a missing length and width, 0.24 and 0.22, are not those of a list
  // entry read without them, which gets 0.22 and 0.24. The style is filled in as well, where a
  // list entry would leave it unset.
  EXPECT_EQ(a[0].length, 0.24);
  EXPECT_EQ(a[0].width, 0.22);
  EXPECT_EQ(a[0].style, TailStyle::Curved);
  EXPECT_FALSE(a[0].tip);
  // The tail is made anew on each call, so its id cannot be used to recognise it later.
  EXPECT_NE(a[0].id, b[0].id);

  // The single keys count for a balloon but not for a caption, even with an anchor set.
  ComicElement caption;
  caption.kind = ElementKind::Caption;
  caption.balloonTailAnchor = 0.5;
  EXPECT_TRUE(resolve_balloon_tails(caption).empty());
}

TEST(SetImage, ResetsFramingKeepsModeAndAdjustments) {
  ComicElement e = ComicElement::create(ElementKind::Image, {});
  e.imageScale = 2.5;
  e.imageOffsetX = 10;
  e.imageOffsetY = -4;
  e.imageExposure = 0.3;
  e.imageFilter = ImageFilter::Noir;
  e.imageStoragePath = "Assets/x.image";
  e.set_image(ImageData(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(e.imageContentMode, ImageContentMode::Fit);
  EXPECT_EQ(e.imageScale, 1.0);
  EXPECT_EQ(e.imageOffsetX, 0.0);
  EXPECT_EQ(e.imageOffsetY, 0.0);
  EXPECT_EQ(e.imageFilter, ImageFilter::Noir);
  EXPECT_EQ(e.imageExposure, 0.3);
  // The old path would still name the previous picture, so it is cleared when new bytes arrive.
  EXPECT_FALSE(e.imageStoragePath);
  EXPECT_EQ(e.imageData->size(), 3u);

  // With nothing to keep, the mode becomes Fill and the filter None, while the exposure stays
  // unset.
  ComicElement bare;  // no photo keys at all
  bare.set_image(ImageData(std::vector<std::uint8_t>{9}));
  EXPECT_EQ(bare.imageContentMode, ImageContentMode::Fill);
  EXPECT_EQ(bare.imageFilter, ImageFilter::None);
  EXPECT_FALSE(bare.imageExposure);
}

TEST(RegenerateIds, LinksFollowOrClearAndSharedIdsStayShared) {
  ComicPage page = ComicPage::create(1);
  ComicElement a = ComicElement::create(ElementKind::Balloon, {});
  ComicElement b = ComicElement::create(ElementKind::Balloon, {});
  ComicElement c = ComicElement::create(ElementKind::Balloon, {});
  // Points forward to an element later in the list, so the link can only be rewritten once that
  // element's new id is known.
  a.artwork->nextBalloonId = b.id;
  c.artwork->nextBalloonId = Uuid::random_v4();  // not on this page
  // Shares b's id, and so must receive the same new id as b.
  ComicElement twin = b;
  twin.imageStoragePath = "Assets/b.image";
  page.elements = {a, b, c, twin};
  const Uuid old_page = page.id;
  const auto old_tail = (*a.balloonTails)[0].id;

  page.regenerate_ids();
  EXPECT_NE(page.id, old_page);
  EXPECT_NE(page.elements[0].id, a.id);
  EXPECT_NE(page.elements[1].id, b.id);
  EXPECT_EQ(page.elements[0].artwork->nextBalloonId, page.elements[1].id);
  EXPECT_FALSE(page.elements[2].artwork->nextBalloonId);
  EXPECT_EQ(page.elements[3].id, page.elements[1].id);
  EXPECT_FALSE(page.elements[3].imageStoragePath);
  // Tail ids are left alone; only the page and its elements are renewed.
  EXPECT_EQ((*page.elements[0].balloonTails)[0].id, old_tail);
}

// A name counts as default when "Page " is followed by nothing but digits, or by nothing at all.
// The new number is the page's position from 1, not a count of default names, so "Page 9" in third
// place becomes "Page 3" although "Cover" stands before it.
TEST(RenumberPages, OnlyDefaultNamesChange) {
  ComicProject project;
  for (const char* name : {"Page 1", "Cover", "Page 9", "Page ", "page 2", "Page 2a", "Page", "Page 77"}) {
    ComicPage p;
    p.name = name;
    project.pages.push_back(p);
  }
  renumber_pages(project);
  std::vector<std::string> names;
  for (const auto& p : project.pages) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Page 1", "Cover", "Page 3", "Page 4", "page 2", "Page 2a", "Page",
                                             "Page 8"}));
}

TEST(Touch, StampsOnlyModifiedAt) {
  ComicProject p;
  p.title = "T";
  p.touch();
  // The time comes from the clock, so only a lower bound can be checked.
  EXPECT_GT(p.modifiedAt.seconds, 1'600'000'000);
  EXPECT_EQ(p.createdAt, UtcTimestamp{});
  EXPECT_EQ(p.title, "T");
}

TEST(MakeElementIdsUnique, RepeatsGetFreshIdsAcrossPagesLinksKept) {
  ComicProject project;
  ComicPage p1, p2;
  ComicElement a = ComicElement::create(ElementKind::Balloon, {});
  ComicElement b = ComicElement::create(ElementKind::Balloon, {});
  b.artwork->nextBalloonId = a.id;
  p1.elements = {a, b, a};
  p2.elements = {a};
  project.pages = {p1, p2};
  // The first a keeps its id; its repeat on the same page and the one on the next page are
  // replaced, giving 2. The link in b therefore still leads to the first a.
  EXPECT_EQ(make_element_ids_unique(project), 2);
  EXPECT_EQ(project.pages[0].elements[0].id, a.id);
  EXPECT_NE(project.pages[0].elements[2].id, a.id);
  EXPECT_NE(project.pages[1].elements[0].id, a.id);
  EXPECT_NE(project.pages[1].elements[0].id, project.pages[0].elements[2].id);
  EXPECT_EQ(project.pages[0].elements[1].artwork->nextBalloonId, a.id);
  // A second pass finds nothing to change, so the operation can be repeated freely.
  EXPECT_EQ(make_element_ids_unique(project), 0);
}

}  // namespace
}  // namespace vantrel
