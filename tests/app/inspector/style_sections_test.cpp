/*
 * Checks the style tab from both sides: view functions that turn an element into the values, chips
 * and rows to show, and edits that write the element through a session. Keys on an element are
 * optional, so views fill in stand-by values and must not write them back. Shape, gradient, shadow
 * and text ink live in the element's artwork, which an edit creates when it is absent. That
 * creation has to follow the element's kind and keep the colour its text was already drawn in.
 */
#include "app/inspector/style_sections.h"

#include <gtest/gtest.h>

#include "app/inspector/section_fixture.h"
#include "app/support/app_fixture.h"
#include "render/element_renderer.h"

namespace vantrel {
namespace {

using Section = test::SectionFixture;

TEST(StyleTab, ContentFontShowsStandbyValuesForAbsentKeys) {
  struct Case {
    std::optional<std::string> font;
    std::optional<double> size, leading;
    int selected_chip;  // -1: none
    double shown_size, shown_leading;
  };
  // A chip lights up on an exact font name. "Bangers" selects none because the second chip stands
  // for "Bangers-Regular", and an absent name selects none either. Size and leading fall back
  // separately: the last row shows 16 for the absent size beside its own 0.9 leading.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, -1, 16.0, 1.12},
      {"Bangers", 30.0, 1.5, -1, 30.0, 1.5},  // not one of the three names
      {"RedHatText", 14.0, std::nullopt, 0, 14.0, 1.12},
      {"BebasNeue-Regular", std::nullopt, 0.9, 2, 16.0, 0.9},
  };
  for (const Case& c : cases) {
    Section s(ElementKind::Balloon);
    s.el().fontName = c.font;
    s.el().fontSize = c.size;
    s.el().lineHeightMultiplier = c.leading;
    ContentFontView v = content_font_view(s.el(), false);
    // All three chips are compared, so -1 demands that every one of them is off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.fonts[i].selected, i == c.selected_chip) << c.font.value_or("-") << i;
    EXPECT_EQ(v.size.value, c.shown_size);
    EXPECT_EQ(v.size.range.min, 10);
    EXPECT_EQ(v.size.range.max, 96);
    EXPECT_EQ(v.leading.value, c.shown_leading);
    EXPECT_EQ(v.leading.range.min, 0.85);
    EXPECT_EQ(v.leading.range.max, 2.0);
  }
  EXPECT_STREQ(content_font_view(ComicElement{}, true).fonts[1].text, "拟声体");
}

TEST(StyleTab, ContentFontEdits) {
  Section s(ElementKind::Caption);
  s.el().fontSize.reset();
  // The name comes from the chip's own view, the same path a click takes, so the shown chip and
  // the stored font cannot drift apart.
  set_font(s.el(), content_font_view(s.el(), false).fonts[1].font_name, s.session);
  EXPECT_EQ(s.el().fontName, "Bangers-Regular");
  set_font_size(s.el(), 200, s.session);
  EXPECT_EQ(s.el().fontSize, 96.0);  // held within the slider's range
  set_leading(s.el(), std::numeric_limits<double>::quiet_NaN(), s.session);
  EXPECT_FALSE(s.el().lineHeightMultiplier);  // refused, stays absent
  set_text(s.el(), "New words", s.session);
  EXPECT_EQ(s.el().text, "New words");
  // Several edits have run through one session, yet the snapshot equals the project before the
  // first of them. A state taken between edits would make undo stop halfway.
  ASSERT_TRUE(s.requests.pending_snapshot);
  EXPECT_EQ(*s.requests.pending_snapshot, s.before);
}

TEST(StyleTab, QuickStylesKeepTheShape) {
  Section s(ElementKind::Balloon);
  s.el().artwork = ComicArtwork::make_default();
  // A shape and a gradient that no preset here would leave by chance: the first preset must remove
  // the gradient, and both must leave the burst alone.
  s.el().artwork->shape = BalloonShape::Burst;
  s.el().artwork->gradientEndHex = "#123456";
  apply_quick_style_preset(s.el(), 4, s.session);  // Manga Rough
  EXPECT_EQ(s.el().strokeStyle, StrokeStyle::Rough);
  EXPECT_EQ(s.el().strokeWidth, 2.5);
  EXPECT_FALSE(s.el().artwork->gradientEndHex);
  EXPECT_FALSE(s.el().artwork->shadow);
  // The second preset runs on the result of the first, so the end colour and shadow have to be
  // switched on again, not merely left as found.
  apply_quick_style_preset(s.el(), 1, s.session);  // Golden Action
  EXPECT_EQ(s.el().artwork->gradientEndHex, "#FF9F1C");
  EXPECT_TRUE(s.el().artwork->shadow);
  EXPECT_EQ(s.el().artwork->shape, BalloonShape::Burst);
  EXPECT_TRUE(s.requests.changed);

  struct Case {
    ElementKind kind;
    BalloonShape shape;
  };
  // With kinds other than balloon, the artwork's shape after a preset follows the kind: box,
  // headline, or oval for panels and stickers.
  for (Case c : {Case{ElementKind::Caption, BalloonShape::Box}, Case{ElementKind::Lettering, BalloonShape::Headline},
                 Case{ElementKind::Panel, BalloonShape::Oval}, Case{ElementKind::Sticker, BalloonShape::Oval}}) {
    Section t(c.kind);
    apply_quick_style_preset(t.el(), 0, t.session);
    ASSERT_TRUE(t.el().artwork);
    EXPECT_EQ(t.el().artwork->shape, c.shape);
  }
}

TEST(StyleTab, ShapeColorsRowsByKind) {
  struct Case {
    ElementKind kind;
    bool pattern;
    int columns;
    std::size_t chips;
    bool text_ink;
  };
  // Six balloon chips in two columns make three rows, while a caption's four fit in one. Panels
  // get the pattern row instead of chips, and lettering, images and stickers get neither chips nor
  // a text ink row.
  for (Case c : {Case{ElementKind::Panel, true, 0, 0, false}, Case{ElementKind::Balloon, false, 2, 6, true},
                 Case{ElementKind::Caption, false, 4, 4, true}, Case{ElementKind::Lettering, false, 0, 0, false},
                 Case{ElementKind::Image, false, 0, 0, false}, Case{ElementKind::Sticker, false, 0, 0, false}}) {
    Section s(c.kind);
    ShapeColorsView v = shape_colors_view(s.el());
    EXPECT_EQ(v.pattern_row, c.pattern);
    EXPECT_EQ(v.chip_columns, c.columns);
    EXPECT_EQ(v.chips.size(), c.chips);
    EXPECT_EQ(v.text_ink_row, c.text_ink);
    EXPECT_FALSE(v.end_colour_row);
  }
  Section panel(ElementKind::Panel);
  // An absent pattern reads "None" without being stored.
  EXPECT_STREQ(shape_colors_view(panel.el()).pattern_text, "None");
  panel.el().fillPattern = FillPattern::Speedlines;
  EXPECT_STREQ(shape_colors_view(panel.el()).pattern_text, "Speed Lines");
}

TEST(StyleTab, ShapeChipsWithoutArtwork) {
  Section caption(ElementKind::Caption);
  caption.el().fillHex = "#1F2328";  // white text on a dark fill, which the chip's artwork keeps
  ShapeColorsView v = shape_colors_view(caption.el());
  EXPECT_TRUE(v.chips[0].selected);  // "Box" is assumed without artwork
  EXPECT_STREQ(v.chips[0].text, "Box");
  // The click has to make the artwork and set its shape in one edit, writing the white the text
  // was drawn in into textHex.
  click_shape_chip(caption.el(), BalloonShape::Slant, caption.session);
  ASSERT_TRUE(caption.el().artwork);
  EXPECT_EQ(caption.el().artwork->shape, BalloonShape::Slant);
  EXPECT_EQ(caption.el().artwork->textHex, "#FFFFFF");
  EXPECT_TRUE(caption.requests.changed);

  Section balloon(ElementKind::Balloon);
  // A balloon without artwork likewise shows its first shape as the selected one.
  v = shape_colors_view(balloon.el());
  EXPECT_TRUE(v.chips[0].selected);
  EXPECT_STREQ(v.chips[3].text, "Thought Cloud");
}

// Showing the Text Ink row never changes the element: without an artwork it shows the colour the
// text is drawn in; picking a colour makes the artwork (a caption's is a box) as one edit.
TEST(StyleTab, TextInkRowShowsTheDrawnInkAndMakesTheArtworkOnlyOnAChange) {
  struct Case {
    ElementKind kind;
    const char* fill;
    const char* shown;
    BalloonShape made_shape;
  };
  // The drawn ink depends on the fill: white gives the dark "#1F2328", the blue "#155BD0" gives
  // white. The last column is the shape the artwork must get once a colour is picked.
  for (const Case& c : {Case{ElementKind::Caption, "#FFFFFF", "#1F2328", BalloonShape::Box},
                        Case{ElementKind::Caption, "#155BD0", "#FFFFFF", BalloonShape::Box},
                        Case{ElementKind::Balloon, "#FFFFFF", "#1F2328", BalloonShape::Oval}}) {
    Section s(c.kind);
    s.el().artwork.reset();
    s.el().fillHex = c.fill;
    // The whole element is copied, so the comparison below would notice any key that reading the
    // ink had filled in.
    const ComicElement before = s.el();
    EXPECT_EQ(text_ink_shown(s.el()), c.shown) << c.fill;
    EXPECT_EQ(s.el(), before);  // looking is no edit
    EXPECT_FALSE(s.requests.changed);

    // From here on the picked colour wins over the one derived from the fill, and the row shows
    // what the artwork stores.
    set_text_ink(s.el(), "#D62828", s.session);
    ASSERT_TRUE(s.el().artwork);
    EXPECT_EQ(s.el().artwork->shape, c.made_shape);
    EXPECT_EQ(s.el().artwork->textHex, "#D62828");
    EXPECT_EQ(text_ink_shown(s.el()), "#D62828");
    EXPECT_TRUE(s.requests.changed);
  }
}

// An edit that gives a balloon or caption its first artwork keeps the colour its text is
// drawn in: white on a dark fill stays white, dark ink on a light fill stays dark.
TEST(StyleTab, EditsThatMakeTheArtworkKeepTheDrawnTextColour) {
  // The lambdas below capture nothing, so they convert to this plain function pointer and can
  // share an array; the name is there for the failure message.
  struct Edit {
    const char* name;
    void (*run)(ComicElement&, EditSession&);
  };
  // Two of these look like they have nothing to do on an element without artwork, gradient off and
  // no link, yet they create it as well and count as changes.
  const Edit edits[] = {
      {"gradient on", [](ComicElement& e, EditSession& s) { set_gradient(e, true, s); }},
      {"gradient off", [](ComicElement& e, EditSession& s) { set_gradient(e, false, s); }},
      {"shadow on", [](ComicElement& e, EditSession& s) { set_shadow(e, true, s); }},
      {"shape chip", [](ComicElement& e, EditSession& s) { click_shape_chip(e, BalloonShape::Rounded, s); }},
      {"no link", [](ComicElement& e, EditSession& s) { choose_bridge(e, std::nullopt, s); }},
  };
  // Light and dark fills are mixed so that both inks occur; the last entry differs in having eight
  // digits, with an alpha part.
  const char* fills[] = {"#FFFFFF", "#FFE064", "#DCEBFF", "#1F2328", "#155BD0", "#D62828", "#00000000"};
  for (ElementKind kind : {ElementKind::Balloon, ElementKind::Caption}) {
    for (const char* fill : fills) {
      // Two kinds, seven fills and five edits make 70 combinations, each on its own fixture, so no
      // artwork carries over from one to the next.
      for (const Edit& edit : edits) {
        Section s(kind);
        s.el().artwork.reset();
        s.el().fillHex = fill;
        // The ink is read before the edit and compared afterwards. The test names no expected
        // colour and so holds even if the rule for choosing the ink changes.
        const std::string drawn = drawn_text_ink_hex(s.el());
        edit.run(s.el(), s.session);
        ASSERT_TRUE(s.el().artwork) << edit.name;
        EXPECT_EQ(drawn_text_ink_hex(s.el()), drawn)
            << edit.name << " on " << fill << (kind == ElementKind::Caption ? " caption" : " balloon");
        EXPECT_TRUE(s.requests.changed);
      }
    }
  }
}

TEST(StyleTab, GradientShowsTheEndColourRowAtOnce) {
  Section s(ElementKind::Lettering);
  set_gradient(s.el(), true, s.session);
  // The view is built straight after the edit with no pass in between, so the row needs nothing
  // but the element's own end colour.
  ShapeColorsView v = shape_colors_view(s.el());
  EXPECT_TRUE(v.gradient_on);
  EXPECT_TRUE(v.end_colour_row);
}

TEST(StyleTab, PanelPhotoButtonsFollowThePhoto) {
  Section s(ElementKind::Panel);
  // While the panel has no photo, the import button is highlighted and the crop row has nothing to
  // act on.
  PanelPhotoView v = panel_photo_view(s.el(), false);
  EXPECT_STREQ(v.import_text, "Add Photo...");
  EXPECT_TRUE(v.import_selected);
  EXPECT_FALSE(v.crop_row);

  // Three bytes make no real picture, but the view depends on a photo being present, not on
  // decoding it.
  s.el().imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
  s.el().imageStoragePath = "Assets/x.image";
  s.el().imageScale = 2.0;
  v = panel_photo_view(s.el(), true);
  EXPECT_STREQ(v.import_text, "替换照片...");
  EXPECT_FALSE(v.import_selected);
  EXPECT_TRUE(v.crop_row);

  // Data and storage path must go together: a path left behind would still refer to a photo the
  // panel no longer has.
  remove_photo(s.el(), s.session);
  EXPECT_FALSE(s.el().imageData);
  EXPECT_FALSE(s.el().imageStoragePath);
  EXPECT_EQ(s.el().imageScale, 2.0);  // the other photo settings stay
  ASSERT_TRUE(s.requests.pending_snapshot);
  EXPECT_FALSE(s.requests.pending_snapshot->pages[0].elements[0].imageData);  // the before copy (no photo yet)
}

}  // namespace
}  // namespace vantrel
