/*
 * Copies the style of one element to the app's style clipboard and applies it to elements of other
 * kinds. Copying takes the whole artwork block; applying then decides which parts the target may
 * receive, and records an undo step first. The tests append their elements to the first page and
 * find them again by id or as the last element.
 */
#include "app/commands/style_commands.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;

// Appending may move the elements in memory, so the tests look an element up again after a push
// instead of keeping a reference to it.
std::vector<ComicElement>& elements(AppFixture& f) { return f.app.project.pages[0].elements; }

// Sets recognisable values in the style fields, so that a field left out of a copy shows up. The
// burst shape and the bend are set as well, although applying a style must not carry them over.
ComicElement styled_balloon() {
  ComicElement b = ComicElement::create(ElementKind::Balloon, {100, 100});
  b.fillHex = "#112233";
  b.strokeHex = "#445566";
  b.strokeWidth = 7;
  b.cornerRadius = 3;
  b.opacity = 0.5;
  b.fontName = "Bangers-Regular";
  b.fontSize = 41;
  b.lineHeightMultiplier = 1.3;
  b.fillPattern = FillPattern::Halftone;
  b.strokeStyle = StrokeStyle::Dashed;
  b.artwork->textHex = "#ABCDEF";
  // Left empty so that applying the style has to remove the target's value, not merely skip a
  // missing one.
  b.artwork->gradientEndHex.reset();
  b.artwork->shadow = false;
  b.artwork->shape = BalloonShape::Burst;
  b.artwork->bridgeBend = 0.9;
  b.isLocked = true;  // a locked element may be copied from
  return b;
}

TEST(CopyStyle, FillsTheStyleClipboardWithoutAnUndoStep) {
  AppFixture f;
  ComicElement b = styled_balloon();
  elements(f).push_back(b);
  copy_style(f.app, b.id);
  ASSERT_TRUE(f.app.style_clipboard);
  const CopiedStyle& s = *f.app.style_clipboard;
  EXPECT_EQ(s.fillHex, "#112233");
  EXPECT_EQ(s.strokeHex, "#445566");
  EXPECT_EQ(s.strokeWidth, 7);
  EXPECT_EQ(s.cornerRadius, 3);
  EXPECT_EQ(s.opacity, 0.5);
  EXPECT_EQ(s.fontName, "Bangers-Regular");
  EXPECT_EQ(s.fontSize, 41);
  EXPECT_EQ(s.lineHeightMultiplier, 1.3);
  EXPECT_EQ(s.fillPattern, FillPattern::Halftone);
  EXPECT_EQ(s.strokeStyle, StrokeStyle::Dashed);
  // The clipboard holds the full artwork, shape and bend included. Leaving those out is the work
  // of apply_style, not of the copy.
  EXPECT_EQ(s.artwork, b.artwork);
  EXPECT_EQ(f.app.status->first, "Style copied");
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_FALSE(f.app.dirty);

  // An id that is not on the page leaves the clipboard and the status alone.
  f.app.set_status("before");
  // The id does exist in the project, but on the second page while the first is current.
  copy_style(f.app, f.app.project.pages[1].elements[0].id);
  EXPECT_EQ(f.app.style_clipboard->fillHex, "#112233");
  EXPECT_EQ(f.app.status->first, "before");
}

TEST(ApplyStyle, AcrossKinds) {
  struct Case {
    const char* name;
    ElementKind target_kind;
    bool takes_font;
    bool takes_artwork;  // both sides have one
  };
  const Case cases[] = {
      {"panel", ElementKind::Panel, false, false},         {"image", ElementKind::Image, false, false},
      {"caption", ElementKind::Caption, true, true},       {"lettering", ElementKind::Lettering, true, true},
      {"balloon", ElementKind::Balloon, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    ComicElement source = styled_balloon();
    ComicElement partner = ComicElement::create(ElementKind::Balloon, {300, 300});
    ComicElement target = ComicElement::create(c.target_kind, {200, 200});
    // The partner is never placed on a page; its id alone is enough to show that the link
    // survives.
    if (target.artwork) target.artwork->nextBalloonId = partner.id;
    ComicElement before = target;
    elements(f).push_back(source);
    elements(f).push_back(target);
    copy_style(f.app, source.id);
    // Taken after the elements are added and the style is copied, so it must equal both the new
    // undo entry and the project after the undo.
    ComicProject unchanged = f.app.project.clone();
    apply_style(f.app, target.id);
    ASSERT_EQ(f.app.undo_stack.size(), 1u);
    EXPECT_EQ(f.app.undo_stack.back(), unchanged);
    EXPECT_EQ(f.app.status->first, "Style applied");
    const ComicElement& t = elements(f).back();
    EXPECT_EQ(t.fillHex, "#112233");
    EXPECT_EQ(t.strokeHex, "#445566");
    EXPECT_EQ(t.strokeWidth, 7);
    EXPECT_EQ(t.cornerRadius, 3);
    EXPECT_EQ(t.opacity, 0.5);
    EXPECT_EQ(t.fillPattern, FillPattern::Halftone);
    EXPECT_EQ(t.strokeStyle, StrokeStyle::Dashed);
    // Panels and images keep their own font fields; the three text kinds take the font from the
    // style.
    EXPECT_EQ(t.fontName, c.takes_font ? source.fontName : before.fontName);
    EXPECT_EQ(t.fontSize, c.takes_font ? source.fontSize : before.fontSize);
    EXPECT_EQ(t.lineHeightMultiplier, c.takes_font ? source.lineHeightMultiplier : before.lineHeightMultiplier);
    // Applying a style neither gives artwork to a target without it nor takes it away.
    EXPECT_EQ(t.artwork.has_value(), before.artwork.has_value());
    if (c.takes_artwork) {
      EXPECT_EQ(t.artwork->textHex, "#ABCDEF");
      EXPECT_FALSE(t.artwork->gradientEndHex);  // absent in the style: removed
      EXPECT_FALSE(t.artwork->shadow);
      EXPECT_EQ(t.artwork->shape, before.artwork->shape);  // shape, link and bend stay
      EXPECT_EQ(t.artwork->nextBalloonId, partner.id);
      EXPECT_EQ(t.artwork->bridgeBend, before.artwork->bridgeBend);
    }
    EXPECT_TRUE(f.app.dirty);
    f.app.undo();
    EXPECT_EQ(f.app.project, unchanged);
  }
}

TEST(ApplyStyle, AStyleWithoutFontRemovesTheCaptionsFont) {
  AppFixture f;
  // The two missing parts act differently: an absent font clears the caption's font, while absent
  // artwork leaves the caption's artwork alone.
  copy_style(f.app, elements(f)[0].id);  // a test panel: no font, no artwork
  ComicElement caption = ComicElement::create(ElementKind::Caption, {200, 200});
  ASSERT_TRUE(caption.fontName);
  elements(f).push_back(caption);
  apply_style(f.app, caption.id);
  EXPECT_FALSE(elements(f).back().fontName);
  EXPECT_FALSE(elements(f).back().fontSize);
  EXPECT_EQ(elements(f).back().artwork, caption.artwork);  // the style has no artwork
}

TEST(ApplyStyle, NothingCopiedOrALockedTarget) {
  AppFixture f;
  apply_style(f.app, elements(f)[0].id);
  EXPECT_EQ(f.app.status->first, "Copy an item's style first");
  // With an empty clipboard the command stops before making an undo step, unlike the locked target
  // below.
  EXPECT_TRUE(f.app.undo_stack.empty());
  f.app.chinese = true;
  apply_style(f.app, elements(f)[0].id);
  EXPECT_EQ(f.app.status->first, "请先复制一个对象的样式");

  ComicElement source = styled_balloon();
  elements(f).push_back(source);
  copy_style(f.app, source.id);
  // A marker text, so that any message set by the refused apply would be noticed.
  f.app.set_status("before");
  // Locked only now, after the copy, because a lock blocks receiving a style and not giving one.
  elements(f)[0].isLocked = true;
  ComicProject unchanged = f.app.project.clone();
  apply_style(f.app, elements(f)[0].id);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);  // the undo step stays
  EXPECT_EQ(f.app.project, unchanged);
  EXPECT_FALSE(f.app.dirty);
  EXPECT_EQ(f.app.status->first, "before");  // and no message
}

}  // namespace
}  // namespace vantrel
