// The Arrange tab's sections without a window: POSITION & SIZE, TRANSFORM &
// BORDER and ORDER & ACTIONS, what they show and the edits they make.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "app/inspector/kit_edits.h"

namespace vantrel {

// ---- POSITION & SIZE: X, Y, W, H field cards (drag speed 1, no suffix)
enum class FrameField : std::uint8_t { X, Y, W, H };
struct FieldView {
  const char* label = "";
  FrameField field = FrameField::X;
  SliderView value;
};
inline constexpr float kFrameFieldSpeed = 1.0f;
std::array<FieldView, 4> position_size_view(const ComicElement& element);
// Stores a typed or dragged value clamped to its range; a non-finite value is
// refused. A change of W or H keeps the origin.
void set_frame_field(ComicElement& element, FrameField field, double value, EditSession& session);

// ---- TRANSFORM & BORDER
struct RotationChip {
  const char* text = "";
  double degrees = 0.0;
  bool selected = false;
};
std::array<RotationChip, 3> rotation_chips(const ComicElement& element);
void click_rotation_chip(ComicElement& element, double degrees, EditSession& session);

inline constexpr ValueRange kCornerRadiusRange{0.0, 120.0};
inline constexpr ValueRange kOpacityRange{0.1, 1.0};
inline constexpr ValueRange kStrokeWidthRange{0.0, 16.0};

struct TransformBorderView {
  double rotation = 0.0;
  std::array<RotationChip, 3> chips;
  SliderView corner_radius;
  SliderView opacity;
  SliderView stroke_width;
  const char* line_style_text = "";  // any of the eleven styles; absent shows "Clean"
  bool shadow_on = false;
};
TransformBorderView transform_border_view(const ComicElement& element);

// ---- ORDER & ACTIONS
struct OrderButton {
  const char* en = "";
  const char* zh = "";
  std::int32_t delta = 0;
};
inline constexpr std::array<OrderButton, 4> kOrderButtons{{
    {"Top", "置顶", std::numeric_limits<std::int32_t>::max()},
    {"Up", "上移", 1},
    {"Down", "下移", -1},
    {"Bot", "置底", std::numeric_limits<std::int32_t>::min()},
}};

}  // namespace vantrel
