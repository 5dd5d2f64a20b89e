/*
 * Covers the third tab: balloon tails, links between balloons, lettering depth, panel shapes,
 * photo framing and photo colours. Each section follows one pattern, a view function that reads an
 * element and edits that write it through a session. Absent keys show stand-by values and stay
 * absent until their own control is used, and typed values are held to the slider's range. Tail
 * edits take the resolved list as an argument and store a whole list, which is how older
 * single-tail data turns into the newer form.
 */
#include "app/inspector/third_tab_sections.h"

#include <limits>

#include <gtest/gtest.h>

#include "app/inspector/section_fixture.h"
#include "image/image_adjustments.h"
#include "model/document_ops.h"

namespace vantrel {
namespace {

using Section = test::SectionFixture;

// Leaves the style absent unless one is given, which is a different state from a stored Curved
// even though the card shows both alike.
ComicBalloonTail tail_at(double bend, std::optional<TailStyle> style = std::nullopt) {
  ComicBalloonTail t = ComicBalloonTail::create();
  t.bend = bend;
  t.style = style;
  return t;
}

// ---- BALLOON TAILS

TEST(BalloonTailsSection, WhatTheCardShowsForATailList) {
  struct Case {
    std::vector<ComicBalloonTail> tails;
    const char* label;
    bool remove, controls;
    int selected_chip;  // index into Pointed, Curved, Lightning, Thought Dots
  };
  // The chips follow the first tail: in the third row Dots wins and the second tail's Pointed is
  // ignored. An empty list still marks Curved, but its controls are hidden, so that chip is not
  // seen.
  const Case cases[] = {
      {{}, "Tails: 0", false, false, 1},
      {{tail_at(0.2)}, "Tails: 1", true, true, 1},  // no style counts as curved
      {{tail_at(0.2, TailStyle::Dots), tail_at(0.0, TailStyle::Pointed)}, "Tails: 2", true, true, 3},
      {{tail_at(0.0, TailStyle::Lightning)}, "Tails: 1", true, true, 2},
  };
  for (const Case& c : cases) {
    BalloonTailsView v = balloon_tails_view(c.tails, false);
    EXPECT_EQ(v.count_label, c.label);
    EXPECT_EQ(v.remove_shown, c.remove);
    EXPECT_EQ(v.tail_controls, c.controls);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.chips[i].selected, i == c.selected_chip) << c.label << " chip " << i;
    // Slider values are read from the first tail, so they are compared only when there is one.
    if (!c.tails.empty()) {
      EXPECT_EQ(v.bend.value, c.tails[0].bend);
      EXPECT_EQ(v.bend.range.min, -1.0);
      EXPECT_EQ(v.width.range.min, 0.08);
      EXPECT_EQ(v.width.range.max, 0.55);
    }
  }
  EXPECT_EQ(balloon_tails_view({tail_at(0)}, true).count_label, "数量: 1");
  const char* texts[] = {"Pointed", "Curved", "Lightning", "Thought Dots"};
  // The chip texts stay English even with the Chinese flag set, unlike the count label above.
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(balloon_tails_view({}, true).chips[i].text, texts[i]);
}

// The older single-tail keys show one tail; an edit writes balloonTails and keeps them.
TEST(BalloonTailsSection, LegacyTailBecomesAListOnEdit) {
  Section s(ElementKind::Balloon);
  // The list must be absent, not empty, for the older keys to count; an empty list means no tails.
  s.el().balloonTails.reset();
  s.el().balloonTailAnchor = 0.6;
  s.el().balloonTailLength = 0.3;
  auto tails = resolve_balloon_tails(s.el());
  ASSERT_EQ(tails.size(), 1u);
  EXPECT_EQ(balloon_tails_view(tails, false).count_label, "Tails: 1");
  // The resolved tail is passed in and stored as the list with its style changed. That is how the
  // anchor of 0.6 moves from the older key into the new entry.
  set_first_tail_style(s.el(), tails, TailStyle::Pointed, s.session);
  ASSERT_TRUE(s.el().balloonTails);
  ASSERT_EQ(s.el().balloonTails->size(), 1u);
  EXPECT_EQ((*s.el().balloonTails)[0].style, TailStyle::Pointed);
  EXPECT_EQ((*s.el().balloonTails)[0].anchor, 0.6);
  EXPECT_EQ(s.el().balloonTailAnchor, 0.6);  // the older keys stay
  EXPECT_TRUE(s.committed());
}

// With three tails, the chips and sliders change only the first; Remove takes the third.
TEST(BalloonTailsSection, EditsAddressOnlyTheFirstTail) {
  Section s(ElementKind::Balloon);
  s.el().balloonTails = std::vector{tail_at(0.0), tail_at(0.1), tail_at(0.2)};
  // Copied before the edits so that the second and third tails can be compared whole, not field by
  // field.
  const auto original = *s.el().balloonTails;
  struct Edit {
    const char* name;
    // Tails come by value, so each edit works from its own copy of the list while the element's
    // list is being rewritten.
    void (*run)(ComicElement&, std::vector<ComicBalloonTail>, EditSession&);
  };
  // The generic parameter takes its type from the function pointer these lambdas convert to.
  const Edit edits[] = {
      {"curved", [](ComicElement& e, auto t, EditSession& s) { set_first_tail_style(e, t, TailStyle::Curved, s); }},
      {"bend", [](ComicElement& e, auto t, EditSession& s) { set_first_tail_bend(e, t, 0.5, s); }},
      {"bend clamped", [](ComicElement& e, auto t, EditSession& s) { set_first_tail_bend(e, t, 7.0, s); }},
      {"width", [](ComicElement& e, auto t, EditSession& s) { set_first_tail_width(e, t, 0.01, s); }},
  };
  // The edits build on one another. The bend becomes 0.5 and then 7.0 held to 1.0, so 1.0 remains;
  // the width of 0.01 is raised to 0.08.
  for (const Edit& edit : edits) edit.run(s.el(), *s.el().balloonTails, s.session);
  const auto& now = *s.el().balloonTails;
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0].style, TailStyle::Curved);  // choosing the shown style still stores it
  EXPECT_EQ(now[0].bend, 1.0);
  EXPECT_EQ(now[0].width, 0.08);
  EXPECT_EQ(now[1], original[1]);
  EXPECT_EQ(now[2], original[2]);

  // A non-finite slider value is refused.
  InspectorRequests r;
  ComicProject before;
  EditSession refused(before, r);
  set_first_tail_bend(s.el(), now, std::numeric_limits<double>::quiet_NaN(), refused);
  EXPECT_FALSE(r.changed);

  // Removal takes the end of the list, so index 1 must still carry the id of the original second
  // tail.
  remove_last_tail(s.el(), *s.el().balloonTails, s.session);
  ASSERT_EQ(s.el().balloonTails->size(), 2u);
  EXPECT_EQ((*s.el().balloonTails)[1].id, original[1].id);
}

// Add appends tails below the balloon up to the number drawn; Remove empties the
// list down to a present empty list, where the controls disappear.
TEST(BalloonTailsSection, TailsAddedAndRemovedUpToTheLimit) {
  Section s(ElementKind::Balloon);
  // A present empty list keeps the older single-tail keys out of the count.
  s.el().balloonTails = std::vector<ComicBalloonTail>{};
  // Twelve tails is the limit: the last three of the fifteen calls leave the list as it is.
  for (int n = 0; n < 15; ++n) add_tail(s.el(), resolve_balloon_tails(s.el()), s.session);
  const auto& tails = *s.el().balloonTails;
  ASSERT_EQ(tails.size(), 12u);
  // The third tail's tip sits 0.24 lower than 1.35.
  EXPECT_DOUBLE_EQ(tails[2].tip->y, 1.35 + 0.24);
  // At twelve tails the button is off, matching the edit, which adds nothing further; with one
  // tail it is on.
  EXPECT_FALSE(balloon_tails_view(tails, false).add_enabled);
  EXPECT_TRUE(balloon_tails_view({tail_at(0)}, false).add_enabled);
  // Two calls more than there are tails: the surplus ones meet an empty list and must neither fail
  // nor make it absent.
  for (int n = 0; n < 14; ++n) remove_last_tail(s.el(), resolve_balloon_tails(s.el()), s.session);
  ASSERT_TRUE(s.el().balloonTails);
  EXPECT_TRUE(s.el().balloonTails->empty());
  BalloonTailsView v = balloon_tails_view(resolve_balloon_tails(s.el()), false);
  EXPECT_FALSE(v.remove_shown);
  EXPECT_FALSE(v.tail_controls);
  // Style edits on an empty list change nothing.
  InspectorRequests r;
  ComicProject before;
  EditSession quiet(before, r);
  // There is no first tail to restyle, so the edit must return without inventing one or asking for
  // an undo step.
  set_first_tail_style(s.el(), {}, TailStyle::Dots, quiet);
  EXPECT_FALSE(r.changed);
}

// ---- CONNECT BALLOON

TEST(ConnectBalloonSection, CandidatesAreTheOtherBalloonsOfThePage) {
  ComicPage page;
  // Appends a balloon, caption or other element and returns its id; the order of the calls is the
  // page order in which the candidates are expected.
  auto add = [&](ElementKind kind, std::string text) -> ElementId {
    ComicElement e = test::make_test_element(kind, 0);
    e.text = std::move(text);
    page.elements.push_back(e);
    return e.id;
  };
  ElementId self = add(ElementKind::Balloon, "me");
  // Twenty code points with a leading blank. The label keeps the blank and stops after sixteen, at
  // "characte".
  ElementId a = add(ElementKind::Balloon, " Twenty characters!!");
  add(ElementKind::Caption, "a caption");
  // Text of nothing but white space would give an unreadable entry, so the label falls back to
  // "Balloon".
  ElementId b = add(ElementKind::Balloon, " \n\t ");
  add(ElementKind::Lettering, "BOOM");
  // Twenty characters of three bytes each: a cut at sixteen bytes would fall inside the sixth.
  ElementId c = add(ElementKind::Balloon, "二十个字的中文文本二十个字的中文文本二十");
  ElementId d = add(ElementKind::Balloon, "Same");
  ElementId e = add(ElementKind::Balloon, "Same");
  // Eight elements less the balloon itself, the caption and the lettering leave five, in page
  // order.
  auto targets = collect_bridge_targets(page.elements, self);
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(targets[0], (BridgeTarget{a, " Twenty characte"}));  // 16 code points, blank kept
  EXPECT_EQ(targets[1], (BridgeTarget{b, "Balloon"}));
  EXPECT_EQ(targets[2], (BridgeTarget{c, "二十个字的中文文本二十个字的中文"}));
  EXPECT_EQ(targets[3], (BridgeTarget{d, "Same"}));
  EXPECT_EQ(targets[4], (BridgeTarget{e, "Same"}));  // same text, separate entries

  // A page whose only balloon is the selected one offers no candidate.
  ComicPage alone;
  // The copy has the same id as the original, so it is recognised as the selected balloon and left
  // out.
  alone.elements.push_back(page.elements[0]);
  EXPECT_TRUE(collect_bridge_targets(alone.elements, self).empty());
}

TEST(ConnectBalloonSection, ShownTextAndChoices) {
  Section s(ElementKind::Balloon);
  s.el().artwork.reset();
  // Neither id is in the project: one is listed as a candidate, the other stands for a balloon
  // that the list does not offer.
  ElementId other = Uuid::random_v4(), elsewhere = Uuid::random_v4();
  std::vector<BridgeTarget> candidates{{other, "Hello there"}};
  EXPECT_EQ(bridge_shown_text(s.el(), candidates, false), "None");
  EXPECT_EQ(bridge_shown_text(s.el(), candidates, true), "无串联");

  choose_bridge(s.el(), other, s.session);  // no artwork: the default one, with the link
  ASSERT_TRUE(s.el().artwork);
  EXPECT_EQ(s.el().artwork->nextBalloonId, other);
  EXPECT_EQ(bridge_shown_text(s.el(), candidates, false), "Hello there");

  // A link to a balloon on another page is kept but shown as "None".
  s.el().artwork->nextBalloonId = elsewhere;
  EXPECT_EQ(bridge_shown_text(s.el(), candidates, false), "None");
  EXPECT_EQ(s.el().artwork->nextBalloonId, elsewhere);

  // Set directly so that clearing the link can be seen to leave the bend alone; linking again then
  // finds the same curve.
  s.el().artwork->bridgeBend = 0.4;
  choose_bridge(s.el(), std::nullopt, s.session);
  ASSERT_TRUE(s.el().artwork);  // "None" keeps the artwork
  EXPECT_FALSE(s.el().artwork->nextBalloonId);
  EXPECT_EQ(s.el().artwork->bridgeBend, 0.4);
  EXPECT_TRUE(s.committed());
}

// ---- 3D WARP & EXTRUSION

TEST(LetteringDepthSection, StandByValuesAndOneKeyPerSlider) {
  Section s(ElementKind::Lettering);
  auto view = lettering_depth_view(s.el(), false);
  struct Want {
    const char* label;
    double value, min, max;
  };
  // Two stand-by values are not zero, a depth of 5 and a slant of 0.14, so a slider must not read
  // an absent key as 0.
  const Want want[] = {{"Arch Warp", 0, -1, 1}, {"3D Depth", 5, 0, 24}, {"Slant", 0.14, -0.5, 0.5}, {"Char Tilt", 0, -30, 30}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(view[i].label, want[i].label);
    EXPECT_EQ(view[i].value.value, want[i].value);
    EXPECT_EQ(view[i].value.range.min, want[i].min);
    EXPECT_EQ(view[i].value.range.max, want[i].max);
  }
  // The other three sliders show numbers too, but moving this one must not store them: the depth
  // stays absent although the view reads 5.
  set_lettering_value(s.el(), LetteringKey::Shear, 0.3, s.session);
  EXPECT_EQ(s.el().letteringShear, 0.3);
  EXPECT_FALSE(s.el().letteringWarp);
  EXPECT_FALSE(s.el().letteringDepth);
  EXPECT_FALSE(s.el().glyphTiltDegrees);
  // -90 is beyond the tilt range and is stored as its lower end, -30.
  set_lettering_value(s.el(), LetteringKey::Tilt, -90, s.session);
  EXPECT_EQ(s.el().glyphTiltDegrees, -30.0);
  EXPECT_STREQ(lettering_depth_view(s.el(), true)[1].label, "立体厚度");
}

TEST(LetteringDepthSection, PresetsWriteAllFourKeys) {
  struct Want {
    double warp, depth, shear, tilt;
  };
  // Zeros matter here. A preset has to write them, because an absent depth or slant would fall
  // back to its stand-by value and leftovers from an earlier preset would stay. An absent optional
  // does not equal 0, so the comparisons catch a skipped key.
  const Want want[] = {{0.32, 6, 0.14, 0}, {0, 7, 0.1, 0}, {-0.22, 10, 0.24, -4}};
  for (std::size_t i = 0; i < 3; ++i) {
    Section s(ElementKind::Lettering);
    apply_lettering_preset(s.el(), i, s.session);
    EXPECT_EQ(s.el().letteringWarp, want[i].warp);  // present even when 0
    EXPECT_EQ(s.el().letteringDepth, want[i].depth);
    EXPECT_EQ(s.el().letteringShear, want[i].shear);
    EXPECT_EQ(s.el().glyphTiltDegrees, want[i].tilt);
    EXPECT_TRUE(s.committed());
  }
}

// ---- PANEL SHAPE

TEST(PanelShapeSection, ShapesAndTheRectangleChip) {
  struct Case {
    PanelShape shape;
    std::vector<CanvasPoint> points;  // empty: absent
  };
  // Points are fractions of the frame. SkewRight moves the third corner in from x 1 to 0.9,
  // SkewLeft the first from 0 to 0.1, and Wedge shifts three corners. Rectangle has no points at
  // all.
  const Case cases[] = {
      {PanelShape::SkewRight, {{0, 0}, {1, 0}, {0.9, 1}, {0, 1}}},
      {PanelShape::SkewLeft, {{0.1, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {PanelShape::Wedge, {{0, 0.04}, {1, 0}, {0.88, 1}, {0.04, 0.94}}},
      {PanelShape::Rectangle, {}},
  };
  for (const Case& c : cases) {
    Section s(ElementKind::Panel);
    // Starts from a three-point outline, so each chip has to replace it completely and Rectangle
    // has to remove it.
    s.el().freeformPoints = std::vector<CanvasPoint>{{0.2, 0.2}, {0.8, 0.1}, {0.9, 0.9}};
    set_panel_shape(s.el(), c.shape, s.session);
    // An empty list in the table stands for an absent key; a stored empty list would fail here.
    if (c.points.empty()) EXPECT_FALSE(s.el().freeformPoints);
    else EXPECT_EQ(s.el().freeformPoints, c.points);
    EXPECT_TRUE(s.committed());
    auto view = panel_shape_view(s.el(), false);
    EXPECT_EQ(view[0].selected, c.shape == PanelShape::Rectangle);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(view[i].selected);  // never shown selected
  }
  // The Rectangle chip asks whether the key is absent, so a present but empty list does not light
  // it.
  ComicElement present_empty;
  present_empty.freeformPoints = std::vector<CanvasPoint>{};
  EXPECT_FALSE(panel_shape_view(present_empty, false)[0].selected);
  EXPECT_STREQ(panel_shape_view(present_empty, true)[3].text, "梯形冲击");
}

// ---- PHOTO FRAMING

TEST(PhotoFramingSection, ValuesShownAndEdits) {
  Section s(ElementKind::Panel);
  PhotoFramingView v = photo_framing_view(s.el());
  EXPECT_TRUE(v.fill_selected);  // absent shows fill
  EXPECT_FALSE(v.fit_selected);
  EXPECT_EQ(v.zoom.value, 1.0);
  EXPECT_FALSE(v.flip_selected);

  // Fill was already shown through the absent key, but a click is a choice and has to be stored.
  set_content_mode(s.el(), ImageContentMode::Fill, s.session);
  EXPECT_EQ(s.el().imageContentMode, ImageContentMode::Fill);  // stored even when shown
  set_content_mode(s.el(), ImageContentMode::Fit, s.session);
  EXPECT_TRUE(photo_framing_view(s.el()).fit_selected);
  // Put in before the zoom so that a zoom which also reset the framing would be noticed; the typed
  // 9 is held to 3.
  s.el().imageOffsetX = 12;
  set_photo_zoom(s.el(), 9, s.session);
  EXPECT_EQ(s.el().imageScale, 3.0);
  EXPECT_EQ(s.el().imageOffsetX, 12.0);  // the crop offsets stay
  // The first flip turns an absent flag into true, and the vertical flag must stay absent.
  flip_photo_horizontal(s.el(), s.session);
  EXPECT_EQ(s.el().imageFlipHorizontal, true);
  EXPECT_TRUE(photo_framing_view(s.el()).flip_selected);
  EXPECT_FALSE(s.el().imageFlipVertical);
}

TEST(PhotoFramingSection, QuarterTurns) {
  struct Case {
    std::optional<std::int32_t> from;
    std::int32_t to;
  };
  // One is added and the remainder by 4 is taken, with the sign kept: 5 gives 6 and so 2, -2 gives
  // -1. An absent value counts as 0. The largest 32-bit value needs a wider type for the addition,
  // since it would overflow otherwise; 2147483648 leaves 0.
  const Case cases[] = {{std::nullopt, 1}, {1, 2}, {2, 3}, {3, 0}, {-2, -1}, {5, 2},
                        {std::numeric_limits<std::int32_t>::max(), 0}, {std::numeric_limits<std::int32_t>::min(), -3}};
  for (const Case& c : cases) EXPECT_EQ(rot90_next(c.from), c.to) << c.from.value_or(-99);
  Section s(ElementKind::Image);
  // Four presses come round to a stored 0, not to an absent key.
  for (std::int32_t want : {1, 2, 3, 0}) {
    rotate_photo_quarter(s.el(), s.session);
    EXPECT_EQ(s.el().imageRotationQuarterTurns, want);
  }
}

// ---- COLOR & FILTERS

TEST(ColorFiltersSection, StandByValuesAndEachSliderItsOwnKey) {
  Section s(ElementKind::Panel);
  ColorFiltersView v = color_filters_view(s.el(), false);
  struct Want {
    const char* label;
    double value, min, max;
  };
  // The stand-by values are those that leave a photo alone: 1 for contrast and saturation, 0 for
  // exposure and warmth.
  const Want want[] = {{"Exposure", 0, -1, 1}, {"Contrast", 1, 0.4, 1.8}, {"Saturation", 1, 0, 2}, {"Warmth", 0, -1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(v.adjustments[i].label, want[i].label);
    EXPECT_EQ(v.adjustments[i].value.value, want[i].value);
    EXPECT_EQ(v.adjustments[i].value.range.min, want[i].min);
    EXPECT_EQ(v.adjustments[i].value.range.max, want[i].max);
  }
  EXPECT_FALSE(v.instant_alpha);
  EXPECT_EQ(v.tolerance.value.value, 0.18);
  // With no filter the strength row is hidden, yet its slider already carries 0.85 for the moment
  // it appears.
  EXPECT_FALSE(v.strength_row);
  EXPECT_EQ(v.strength.value.value, 0.85);

  // Each slider writes its key alone, clamped.
  struct Edit {
    PhotoKey key;
    double value;
    // Pointer to the optional key that the slider owns, which lets the loop below read any of the
    // six from the same table.
    std::optional<double> ComicElement::*field;
    double stored;
  };
  // Three rows lie outside their range: 2.0 becomes 1.0, 0.1 becomes 0.4 and 0.9 becomes 0.55. The
  // others must be stored unchanged.
  const Edit edits[] = {
      {PhotoKey::Exposure, 2.0, &ComicElement::imageExposure, 1.0},
      {PhotoKey::Contrast, 0.1, &ComicElement::imageContrast, 0.4},
      {PhotoKey::Saturation, 1.5, &ComicElement::imageSaturation, 1.5},
      {PhotoKey::Warmth, -0.25, &ComicElement::imageWarmth, -0.25},
      {PhotoKey::Tolerance, 0.9, &ComicElement::instantAlphaTolerance, 0.55},
      {PhotoKey::Strength, 0.4, &ComicElement::imageFilterIntensity, 0.4},
  };
  for (const Edit& e : edits) {
    // Needs an element of its own for each row, as keys left by an earlier row would raise the
    // count below.
    Section one(ElementKind::Panel);
    set_photo_value(one.el(), e.key, e.value, one.session);
    EXPECT_EQ(one.el().*e.field, e.stored);
    EXPECT_TRUE(one.committed());
    int present = 0;
    // Counts the present keys over all six sliders; a total of 1 means the edit touched no
    // neighbour.
    for (const Edit& other : edits) present += (one.el().*other.field).has_value();
    EXPECT_EQ(present, 1);
  }
}

// The filter, alpha and adjustment keys the section writes are what the photo is drawn with.
TEST(ColorFiltersSection, ChoicesReachTheElementsKeys) {
  Section s(ElementKind::Panel);
  // Picking a filter brings up the strength row through the stored filter alone; its 0.85 is still
  // a stand-by value.
  choose_combo_entry(s.el().imageFilter, ImageFilter::Noir, s.session);
  ColorFiltersView v = color_filters_view(s.el(), false);
  EXPECT_TRUE(v.strength_row);
  EXPECT_EQ(v.strength.value.value, 0.85);
  EXPECT_FALSE(s.el().imageFilterIntensity);  // still absent until moved
  choose_combo_entry(s.el().imageFilter, ImageFilter::None, s.session);
  EXPECT_EQ(s.el().imageFilter, ImageFilter::None);  // "Original" is a present none
  EXPECT_FALSE(color_filters_view(s.el(), false).strength_row);
  // Switching instant alpha on stores the flag and nothing else, so the tolerance keeps following
  // its stand-by value.
  set_flag(s.el().instantAlphaEnabled, true, s.session);
  EXPECT_TRUE(color_filters_view(s.el(), false).instant_alpha);
  EXPECT_FALSE(s.el().instantAlphaTolerance);

  set_photo_value(s.el(), PhotoKey::Exposure, 0.5, s.session);
  choose_combo_entry(s.el().imageFilter, ImageFilter::Sepia, s.session);
  set_photo_value(s.el(), PhotoKey::Strength, 0.3, s.session);
  // Collects the keys written above into the form used for drawing. Instant alpha is still on from
  // the earlier step, and Sepia has replaced the stored None. The members are floats, so 0.3 is
  // compared with a float tolerance.
  ImageAdjustments a = image_adjustments_from_element(s.el());
  EXPECT_EQ(a.filter, ImageFilter::Sepia);
  EXPECT_FLOAT_EQ(a.filter_intensity, 0.3f);
  EXPECT_FLOAT_EQ(a.exposure, 0.5f);
  EXPECT_TRUE(a.instant_alpha);
}

}  // namespace
}  // namespace vantrel
