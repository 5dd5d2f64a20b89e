/*
 * Checks the Arrange tab's views and setters: what the position, rotation and border controls
 * show, and what an edit through them leaves in the element. Views are built from an element, and
 * the tests build them again after a change. Setters write into the element and report through the
 * session, which the tests read back as requests.changed. Order, centre, duplicate and delete go
 * another way: a test fills an InspectorRequests and finish_inspector_pass runs the matching
 * command on the app.
 */
#include "app/inspector/arrange_sections.h"

#include <limits>

#include <gtest/gtest.h>

#include "app/inspector/inspector_frame.h"
#include "app/inspector/section_fixture.h"
#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using Section = test::SectionFixture;

TEST(ArrangeTab, PositionFieldsShowTheFrameWithTheirRanges) {
  Section s;
  s.el().frame = {{-20, 30}, {200, 90}};
  auto fields = position_size_view(s.el());
  struct Want {
    const char* label;
    double value, min, max;
  };
  const Want want[] = {{"X", -20, -1000, 2500}, {"Y", 30, -1000, 2500}, {"W", 200, 24, 1600}, {"H", 90, 24, 2000}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(fields[i].label, want[i].label);
    EXPECT_EQ(fields[i].value.value, want[i].value);
    EXPECT_EQ(fields[i].value.range.min, want[i].min);
    EXPECT_EQ(fields[i].value.range.max, want[i].max);
  }
}

TEST(ArrangeTab, TypedFrameValuesAreClampedOrRefused) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    FrameField field;
    double typed;
    double stored;
    bool changed;
  };
  // A finite value out of range is pulled to the nearest bound and still counts as a change: W 5
  // becomes 24, X -4000 becomes -1000. NaN and infinity are refused, so the field keeps its
  // starting 10 or 50 and changed stays false.
  const Case cases[] = {
      {FrameField::W, 5, 24, true},        {FrameField::W, 5000, 1600, true}, {FrameField::H, 2500, 2000, true},
      {FrameField::X, -4000, -1000, true}, {FrameField::Y, 2600, 2500, true}, {FrameField::X, kNaN, 10, false},
      {FrameField::H, kInf, 50, false},    {FrameField::Y, 77.5, 77.5, true},
  };
  for (const Case& c : cases) {
    Section s;
    s.el().frame = {{10, 20}, {100, 50}};
    set_frame_field(s.el(), c.field, c.typed, s.session);
    const CanvasRect& f = s.el().frame;
    double got = c.field == FrameField::X   ? f.origin.x
                 : c.field == FrameField::Y ? f.origin.y
                 : c.field == FrameField::W ? f.size.width
                                            : f.size.height;
    EXPECT_EQ(got, c.stored) << int(c.field) << " " << c.typed;
    EXPECT_EQ(s.requests.changed, c.changed);
    if (c.field == FrameField::W || c.field == FrameField::H) {
      EXPECT_EQ(f.origin.x, 10);  // a size change keeps the origin
      EXPECT_EQ(f.origin.y, 20);
    }
  }
}

TEST(ArrangeTab, RotationChipsSelectWithinATolerance) {
  struct Case {
    double rotation;
    int selected;  // -1: none
  };
  // The middle chip stands for 0.0 degrees, as the click below shows, and -0.19 still selects it,
  // while 9.7 is too far from any chip.
  for (Case c : {Case{9.9, 2}, Case{9.7, -1}, Case{0.0, 1}, Case{-10.15, 0}, Case{-0.19, 1}, Case{45, -1}}) {
    ComicElement e;
    e.rotationDegrees = c.rotation;
    auto chips = rotation_chips(e);
    // With selected at -1 no index matches, so all three chips must be off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chips[i].selected, i == c.selected) << c.rotation;
  }
  Section s;
  s.el().rotationDegrees = 33.3;
  click_rotation_chip(s.el(), rotation_chips(s.el())[1].degrees, s.session);
  EXPECT_EQ(s.el().rotationDegrees, 0.0);
  EXPECT_TRUE(s.requests.changed);
}

TEST(ArrangeTab, TransformBorderView) {
  Section s;
  s.el().cornerRadius = 300;  // a document value beyond the slider's range is shown as it stands
  s.el().opacity = 0.4;
  s.el().strokeWidth = 3;
  s.el().strokeStyle = StrokeStyle::Marker;
  TransformBorderView v = transform_border_view(s.el());
  EXPECT_EQ(v.corner_radius.value, 300);
  EXPECT_EQ(v.corner_radius.range.max, 120);
  EXPECT_EQ(v.opacity.range.min, 0.1);
  EXPECT_EQ(v.stroke_width.range.max, 16);
  EXPECT_STREQ(v.line_style_text, "Marker");
  EXPECT_FALSE(v.shadow_on);
  // An element without a stroke style is shown as Clean, the same way as a set style is shown by
  // its name.
  s.el().strokeStyle.reset();
  EXPECT_STREQ(transform_border_view(s.el()).line_style_text, "Clean");

  store_value(s.el().opacity, 0.01, kOpacityRange, s.session);
  EXPECT_EQ(s.el().opacity, 0.1);  // the slider cannot go below 0.1
  set_shadow(s.el(), true, s.session);
  EXPECT_TRUE(transform_border_view(s.el()).shadow_on);
}

// ORDER & ACTIONS only records requests; the panel runs the element commands after the pass.
struct Commands : test::AppFixture {
  ComicPage& page() { return app.project.pages[0]; }
  // r is taken by value, so a test can reuse its own object for a second pass, as the order test
  // does. The false says that no pointer is down.
  void run(InspectorRequests r) { finish_inspector_pass(app, r, false); }
};

TEST(ArrangeTab, OrderButtonsCarryTheirDeltas) {
  EXPECT_EQ(kOrderButtons[0].delta, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(kOrderButtons[3].delta, std::numeric_limits<std::int32_t>::min());
  EXPECT_STREQ(kOrderButtons[3].zh, "置底");

  Commands f;
  ElementId top = f.page().elements.back().id;
  ElementId bottom = f.page().elements.front().id;
  InspectorRequests r;
  r.z_order = std::pair{top, kOrderButtons[0].delta};
  f.run(r);
  EXPECT_EQ(f.page().elements.back().id, top);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);  // nothing moved, still a step
  // The delta is the largest 32-bit value, so the element travels as far as the list allows: from
  // index 0 to the last place, which is the front.
  r.z_order = std::pair{bottom, kOrderButtons[0].delta};
  f.run(r);
  EXPECT_EQ(f.page().elements.back().id, bottom);
}

TEST(ArrangeTab, CentreDuplicateDeleteRequests) {
  Commands f;
  ComicElement& e = f.page().elements[0];
  // (612 - 200) / 2 gives the 206 expected below; the duplicate then lands 20 further right, at
  // 226.
  e.frame.size.width = 200;
  ElementId id = e.id;
  InspectorRequests r;
  r.center = id;
  f.run(r);
  EXPECT_EQ(f.page().elements[0].frame.origin.x, 206);  // on a 612-point page

  f.app.select_element(id);
  InspectorRequests dup;
  dup.duplicate = id;
  f.run(dup);
  ASSERT_EQ(f.page().elements.size(), 4u);
  EXPECT_EQ(f.page().elements.back().frame.origin.x, 226);
  EXPECT_EQ(f.app.selected, f.page().elements.back().id);

  f.page().elements[1].isLocked = true;
  InspectorRequests del;
  // A request may name a locked element, because the lock is checked when the command runs. The
  // count stays at the 4 that the duplicate left.
  del.delete_id = f.page().elements[1].id;
  f.run(del);
  EXPECT_EQ(f.page().elements.size(), 4u);  // refused by the command
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "Element is locked");
}

}  // namespace
}  // namespace vantrel
