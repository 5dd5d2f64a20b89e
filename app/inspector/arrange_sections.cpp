/*
 * Supplies what the Arrange tab shows for an element and carries out its edits. The view functions
 * only read the element and pair its values with their ranges; the two setters change it and
 * report through the EditSession. FrameField ties the two sides together, picking both the number
 * to change and the range it must keep.
 */
#include "app/inspector/arrange_sections.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr ValueRange kXRange{-1000.0, 2500.0};
constexpr ValueRange kYRange{-1000.0, 2500.0};
constexpr ValueRange kWidthRange{24.0, 1600.0};
constexpr ValueRange kHeightRange{24.0, 2000.0};
constexpr double kRotationChipTolerance = 0.2;  // a chip shows selected within this many degrees

// Returns a reference into the element, so the caller's store changes the frame itself. H is
// answered after the switch, which gives every path a return value.
double& frame_value(ComicElement& element, FrameField field) {
  switch (field) {
    case FrameField::X: return element.frame.origin.x;
    case FrameField::Y: return element.frame.origin.y;
    case FrameField::W: return element.frame.size.width;
    case FrameField::H: break;
  }
  return element.frame.size.height;
}

ValueRange frame_range(FrameField field) {
  switch (field) {
    case FrameField::X: return kXRange;
    case FrameField::Y: return kYRange;
    case FrameField::W: return kWidthRange;
    case FrameField::H: break;
  }
  return kHeightRange;
}

}  // namespace

std::array<FieldView, 4> position_size_view(const ComicElement& element) {
  const CanvasRect& f = element.frame;
  // These ranges must match those in frame_range, or a card would offer values that the setter
  // then clamps differently.
  return {{{"X", FrameField::X, {f.origin.x, kXRange}},
           {"Y", FrameField::Y, {f.origin.y, kYRange}},
           {"W", FrameField::W, {f.size.width, kWidthRange}},
           {"H", FrameField::H, {f.size.height, kHeightRange}}}};
}

void set_frame_field(ComicElement& element, FrameField field, double value, EditSession& session) {
  // A typed W of 10 is stored as 24, the lower end of kWidthRange.
  store_value(frame_value(element, field), value, frame_range(field), session);
}

std::array<RotationChip, 3> rotation_chips(const ComicElement& element) {
  std::array<RotationChip, 3> chips{{{"-10°", -10.0}, {"0°", 0.0}, {"+10°", 10.0}}};
  // At 9.9 degrees the +10 chip is selected, being 0.1 away; at 9.7 no chip is. Angles aren't
  // wrapped, so 360 doesn't select the 0 chip.
  for (auto& chip : chips) chip.selected = std::fabs(element.rotationDegrees - chip.degrees) < kRotationChipTolerance;
  return chips;
}

// Stores the angle as given, with no range applied, and commits even when the element already had
// it.
void click_rotation_chip(ComicElement& element, double degrees, EditSession& session) {
  element.rotationDegrees = degrees;
  session.commit();
}

TransformBorderView transform_border_view(const ComicElement& element) {
  TransformBorderView view;
  view.rotation = element.rotationDegrees;
  view.chips = rotation_chips(element);
  // Values go in as stored, without clamping here: an opacity of 0 reaches the view as 0 although
  // its range starts at 0.1.
  view.corner_radius = {element.cornerRadius, kCornerRadiusRange};
  view.opacity = {element.opacity, kOpacityRange};
  view.stroke_width = {element.strokeWidth, kStrokeWidthRange};
  view.line_style_text = combo_text(line_style_table(), element.strokeStyle);
  view.shadow_on = shadow_shown_on(element);
  return view;
}

}  // namespace vantrel
