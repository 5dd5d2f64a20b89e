/*
 * Exercises the small edit helpers that the inspector's sections share, from chip text size and
 * clamping to toggles, tails, combo tables and links. Most tests take a fixture holding a project,
 * a copy of it from before the edit, and a session tied to that copy and to a request record. They
 * call a helper on the live element or page, then read back both the document and the requests.
 * The fixture itself does not clear the requests, so after several edits committed() tells that a
 * change was recorded, not which edit recorded it.
 */
#include "app/inspector/kit_edits.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/inspector/section_fixture.h"
#include "app/support/app_fixture.h"
#include "model/document_ops.h"

namespace vantrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using SessionFixture = test::SectionFixture;

// Length counts in code points, not bytes. Eleven Chinese characters take 33 bytes and still get
// 11.5 points, while a twelfth character drops the size to 10.5 in either script.
TEST(InspectorKit, ChipTextShrinksBeyondElevenCharacters) {
  struct Case {
    const char* text;
    float points;
  };
  for (Case c : {Case{"Hello World", 11.5f}, Case{"Hello World!", 10.5f}, Case{"", 11.5f},
                 Case{"当前已锁定点击右上角已锁", 10.5f},  // 12 characters, 36 bytes
                 Case{"当前已锁定点击右上角已", 11.5f}})
    EXPECT_EQ(chip_text_points(c.text), c.points) << c.text;
  // The cut falls between code points, so two of the four characters survive whole. A limit beyond
  // the length, 14 for "ab", returns the text as it is.
  EXPECT_EQ(first_code_points("一二三四", 2), "一二");
  EXPECT_EQ(first_code_points("ab", 14), "ab");
}

TEST(InspectorKit, PickerWritesSixUpperCaseDigits) {
  // Each channel is padded to two digits: 0x01 must give "01", or the string would be too short to
  // read as a colour.
  EXPECT_EQ(hex_from_picker(0xAB, 0x01, 0xFF), "#AB01FF");
  EXPECT_EQ(hex_from_picker(0, 0, 0), "#000000");
}

TEST(InspectorKit, TypedValuesAreClampedAndNonFiniteRefused) {
  EXPECT_EQ(clamped_value(5, 24, 1600), 24.0);
  // An infinity is refused, not pulled to 1600 or 24, and NaN must be caught by its own check
  // because it compares false with both bounds.
  EXPECT_EQ(clamped_value(kInf, 24, 1600), std::nullopt);
  EXPECT_EQ(clamped_value(-kInf, 24, 1600), std::nullopt);
  EXPECT_EQ(clamped_value(kNaN, 24, 1600), std::nullopt);

  SessionFixture f;
  f.element().rotationDegrees = 12;
  // The fixture took its copy before the rotation became 12, so it is renewed here. The session
  // must hand out this newer copy, as the last check reads 12 from the snapshot.
  f.before = f.project.clone();
  set_rotation(f.element(), kNaN, f.session);
  EXPECT_EQ(f.element().rotationDegrees, 12);
  EXPECT_FALSE(f.requests.changed);  // refused: no undo step, nothing marked
  // 200 is finite but out of range, so it is stored as 180 and counts as an edit, unlike the NaN
  // above.
  set_rotation(f.element(), 200, f.session);
  EXPECT_EQ(f.element().rotationDegrees, 180);
  EXPECT_TRUE(f.committed());
  EXPECT_EQ(f.requests.pending_snapshot->pages[0].elements[0].rotationDegrees, 12);  // the state before the frame
}

TEST(InspectorKit, GradientToggleCreatesTheKindsArtwork) {
  struct Case {
    ElementKind kind;
    BalloonShape shape;
  };
  // The kind picks the shape of newly made artwork: a box for captions, a headline for lettering
  // and an oval for the other four.
  for (Case c : {Case{ElementKind::Caption, BalloonShape::Box}, Case{ElementKind::Lettering, BalloonShape::Headline},
                 Case{ElementKind::Balloon, BalloonShape::Oval}, Case{ElementKind::Panel, BalloonShape::Oval},
                 Case{ElementKind::Image, BalloonShape::Oval}, Case{ElementKind::Sticker, BalloonShape::Oval}}) {
    SessionFixture f;
    f.element().kind = c.kind;
    // Without artwork there is nowhere to keep an end colour, so switching on has to create it
    // first.
    f.element().artwork.reset();
    EXPECT_FALSE(gradient_shown_on(f.element()));
    set_gradient(f.element(), true, f.session);
    ASSERT_TRUE(f.element().artwork);
    EXPECT_EQ(f.element().artwork->shape, c.shape);
    EXPECT_EQ(f.element().artwork->gradientEndHex, "#FF9F1C");
    EXPECT_TRUE(f.committed());
    set_gradient(f.element(), false, f.session);
    ASSERT_TRUE(f.element().artwork);  // switching off keeps the artwork
    EXPECT_FALSE(f.element().artwork->gradientEndHex);
  }
}

// R21: a caption or lettering switched to a shadow keeps its own outline.
TEST(InspectorKit, ShadowToggleUsesTheKindsShape) {
  struct Case {
    ElementKind kind;
    BalloonShape shape;
  };
  // An oval is also what a balloon gets, so the box and headline rows are the ones that show the
  // kind being consulted.
  for (Case c : {Case{ElementKind::Caption, BalloonShape::Box}, Case{ElementKind::Lettering, BalloonShape::Headline},
                 Case{ElementKind::Balloon, BalloonShape::Oval}}) {
    SessionFixture f;
    f.element().kind = c.kind;
    EXPECT_FALSE(shadow_shown_on(f.element()));
    set_shadow(f.element(), true, f.session);
    ASSERT_TRUE(f.element().artwork);
    EXPECT_EQ(f.element().artwork->shape, c.shape);
    EXPECT_TRUE(f.element().artwork->shadow);
    EXPECT_TRUE(shadow_shown_on(f.element()));
  }
}

TEST(InspectorKit, TailsListRemovesTheLastAndAddsBelow) {
  SessionFixture f;
  ComicElement& b = f.element();
  b.kind = ElementKind::Balloon;
  b.balloonTails = std::vector<ComicBalloonTail>(2, ComicBalloonTail::create());
  (*b.balloonTails)[1].anchor = 0.9;
  // The helper is given the resolved tails, the list as drawn, and stores the longer list on the
  // element. The new third tail gets its tip at y 1.59, beyond the balloon's lower edge at 1.
  add_tail(b, resolve_balloon_tails(b), f.session);
  ASSERT_EQ(b.balloonTails->size(), 3u);
  ASSERT_TRUE(b.balloonTails->back().tip);
  EXPECT_DOUBLE_EQ(b.balloonTails->back().tip->x, 0.65);
  EXPECT_DOUBLE_EQ(b.balloonTails->back().tip->y, 1.59);
  // The list is resolved afresh for each call, since the previous removal has changed it: three
  // tails, then two, then one.
  remove_last_tail(b, resolve_balloon_tails(b), f.session);
  remove_last_tail(b, resolve_balloon_tails(b), f.session);
  ASSERT_EQ(b.balloonTails->size(), 1u);
  // Removing the final tail must leave an empty list, not an absent one: with the key absent,
  // resolve_balloon_tails goes back to the older single-tail keys and a tail could reappear.
  remove_last_tail(b, resolve_balloon_tails(b), f.session);
  ASSERT_TRUE(b.balloonTails);  // present and empty
  EXPECT_TRUE(b.balloonTails->empty());
}

TEST(InspectorKit, CombosShowTheFirstEntryForAbsentValues) {
  std::optional<StrokeStyle> absent;
  EXPECT_STREQ(combo_text(line_style_table(), absent), "Clean");
  EXPECT_STREQ(combo_text(line_style_table(), std::optional{StrokeStyle::Marker}), "Marker");
  EXPECT_EQ(line_style_table().popup.size(), 5u);  // eleven shown, five offered
  EXPECT_STREQ(line_style_table().id, "line_style_cb");
  EXPECT_STREQ(combo_text(page_texture_table(), std::optional<PageTexture>{}), "Solid Paper");
  // Compared as text: pointer equality of identical literals depends on the build.
  std::vector<std::string> order;
  // The popup holds codes, and each code indexes the texts, so its order is the order on screen
  // and need not follow the enum.
  for (auto code : page_texture_table().popup) order.emplace_back(page_texture_table().texts[code]);
  EXPECT_EQ(order, (std::vector<std::string>{"Solid Paper", "Halftone Pop", "Newsprint", "Grunge Stone", "Radial Swirl"}));
  EXPECT_STREQ(combo_text(comic_filter_table(), std::optional{ImageFilter::Vignette}), "Spotlight Vignette");

  SessionFixture f;
  ComicPage& page = f.project.pages[0];
  page.texture.reset();
  choose_combo_entry(page.texture, PageTexture::None, f.session);
  EXPECT_EQ(page.texture, PageTexture::None);  // "Solid Paper" makes the key present
  EXPECT_TRUE(f.committed());
}

TEST(InspectorKit, BridgePickKeepsTheArtwork) {
  SessionFixture f;
  ComicElement& b = f.element();
  // This id belongs to no element of the project; choose_bridge stores it without needing a match.
  ElementId other = Uuid::random_v4();
  choose_bridge(b, other, f.session);
  ASSERT_TRUE(b.artwork);
  EXPECT_EQ(b.artwork->nextBalloonId, other);
  // Choosing nothing clears the link alone; the artwork has to stay because it also carries the
  // shape, colours and shadow.
  choose_bridge(b, std::nullopt, f.session);
  ASSERT_TRUE(b.artwork);
  EXPECT_FALSE(b.artwork->nextBalloonId);
}

TEST(InspectorKit, PageTogglesAndName) {
  SessionFixture f;
  ComicPage& page = f.project.pages[0];
  // A page starts its gradient with a different end colour from an element, which gets "#FF9F1C".
  set_page_gradient(page, true, f.session);
  EXPECT_EQ(page.backgroundGradientEndHex, "#ED302D");
  set_page_gradient(page, false, f.session);
  EXPECT_FALSE(page.backgroundGradientEndHex);
  set_page_name(page, "Splash", f.session);
  EXPECT_EQ(page.name, "Splash");
  // The flag stands outside the project, so set_flag works on any optional it is handed. An absent
  // optional does not equal false, which lets the comparison below prove presence as well as
  // value.
  std::optional<bool> flag;
  set_flag(flag, false, f.session);
  EXPECT_EQ(flag, false);  // an absent flag becomes present
  EXPECT_TRUE(f.committed());
}

}  // namespace
}  // namespace vantrel
