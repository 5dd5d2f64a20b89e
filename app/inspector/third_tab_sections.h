// The third tab's sections without a window: BALLOON TAILS and CONNECT
// BALLOON, 3D WARP & EXTRUSION and PANEL SHAPE, PHOTO FRAMING and COLOR &
// FILTERS: what they show for an element and the edits their controls make
// (each ends with snapshot and `changed`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/inspector/kit_edits.h"

namespace vantrel {

// ---- BALLOON TAILS (the list is resolve_balloon_tails of the balloon)
struct TailStyleChip {
  const char* text = "";
  TailStyle style = TailStyle::Curved;
  bool selected = false;
};
inline constexpr ValueRange kTailBendRange{-1.0, 1.0};
inline constexpr ValueRange kTailWidthRange{0.08, 0.55};

struct BalloonTailsView {
  std::string count_label;              // "Tails: n", the count before any click of the frame
  bool remove_shown = false;            // only for a list that is not empty
  bool add_enabled = true;              // false once the list holds as many tails as are drawn
  bool tail_controls = false;           // chips, Bend and Width address the first tail
  std::array<TailStyleChip, 4> chips;   // rows of two: Pointed, Curved / Lightning, Thought Dots
  SliderView bend, width;
};
BalloonTailsView balloon_tails_view(const std::vector<ComicBalloonTail>& tails, bool chinese);
const char* tail_tip_text(bool chinese);

// Each changes only the first tail of `tails` and stores the whole list as the
// balloon's `balloonTails` (the older single-tail keys stay). Nothing for an empty list.
void set_first_tail_style(ComicElement& element, std::vector<ComicBalloonTail> tails, TailStyle style,
                          EditSession& session);
void set_first_tail_bend(ComicElement& element, std::vector<ComicBalloonTail> tails, double bend,
                         EditSession& session);
void set_first_tail_width(ComicElement& element, std::vector<ComicBalloonTail> tails, double width,
                          EditSession& session);

// ---- CONNECT BALLOON
using BridgeTarget = std::pair<ElementId, std::string>;  // id and label (user text: never a label or format)
inline constexpr std::size_t kBridgeLabelCut = 16;       // code points of a candidate's text
// The other balloons of the page in page order, each labelled with the first 16
// code points of its untrimmed text, or "Balloon" when the text is blank.
std::vector<BridgeTarget> collect_bridge_targets(const std::vector<ComicElement>& elements, const ElementId& skip);
// The combo's text: the linked candidate's label, else "None" (also for a link
// to a balloon that is no candidate; that link stays stored).
std::string bridge_shown_text(const ComicElement& element, const std::vector<BridgeTarget>& candidates, bool chinese);

// ---- 3D WARP & EXTRUSION (lettering)
enum class LetteringKey : std::uint8_t { Warp, Depth, Shear, Tilt };
struct LetteringSlider {
  const char* label = "";
  const char* id = "";
  LetteringKey key = LetteringKey::Warp;
  SliderView value;
};
std::array<LetteringSlider, 4> lettering_depth_view(const ComicElement& element, bool chinese);
struct LetteringPreset {
  const char* en;
  const char* zh;
  double warp, depth, shear, tilt;
};
inline constexpr std::array<LetteringPreset, 3> kLetteringPresets{{
    {"Arc Up", "拱起标题", 0.32, 6.0, 0.14, 0.0},
    {"Flat Hero", "直排立体", 0.0, 7.0, 0.1, 0.0},
    {"Slam!", "冲击拟声", -0.22, 10.0, 0.24, -4.0},
}};
// All four keys become present with the preset's values.
void apply_lettering_preset(ComicElement& element, std::size_t preset, EditSession& session);
// Only the moved slider's key is written.
void set_lettering_value(ComicElement& element, LetteringKey key, double value, EditSession& session);

// ---- PANEL SHAPE
enum class PanelShape : std::uint8_t { Rectangle, SkewRight, SkewLeft, Wedge };
struct PanelShapeButton {
  const char* text = "";
  PanelShape shape = PanelShape::Rectangle;
  bool selected = false;  // only Rectangle is ever shown selected
};
// Row by row: Rectangle, Skew R / Skew L, Wedge.
std::array<PanelShapeButton, 4> panel_shape_view(const ComicElement& element, bool chinese);
// Rectangle removes `freeformPoints`; a shape replaces them by its four corners.
void set_panel_shape(ComicElement& element, PanelShape shape, EditSession& session);
const char* edit_corners_label(bool chinese);

// ---- PHOTO FRAMING
inline constexpr ValueRange kPhotoZoomRange{0.5, 3.0};
struct PhotoFramingView {
  bool fill_selected = true, fit_selected = false;
  SliderView zoom;
  bool flip_selected = false;
};
PhotoFramingView photo_framing_view(const ComicElement& element);
void set_content_mode(ComicElement& element, ImageContentMode mode, EditSession& session);
void set_photo_zoom(ComicElement& element, double zoom, EditSession& session);
// 1 from absent, else (value + 1) % 4 with truncating division, worked out in
// 64 bits so the largest stored value does not overflow.
std::int32_t rot90_next(std::optional<std::int32_t> turns);
void rotate_photo_quarter(ComicElement& element, EditSession& session);
void flip_photo_horizontal(ComicElement& element, EditSession& session);

// ---- COLOR & FILTERS
enum class PhotoKey : std::uint8_t { Exposure, Contrast, Saturation, Warmth, Tolerance, Strength };
struct PhotoSlider {
  const char* label = "";
  const char* id = "";
  PhotoKey key = PhotoKey::Exposure;
  SliderView value;
};
struct ColorFiltersView {
  std::array<PhotoSlider, 4> adjustments;  // exposure, contrast, saturation, warmth
  bool instant_alpha = false;
  PhotoSlider tolerance;                   // shown while instant alpha is on
  ImageFilter filter = ImageFilter::None;  // the noted filter
  bool strength_row = false;               // the noted filter is not none
  PhotoSlider strength;
};
ColorFiltersView color_filters_view(const ComicElement& element, bool chinese);
// The key becomes present with the clamped value.
void set_photo_value(ComicElement& element, PhotoKey key, double value, EditSession& session);
const char* instant_alpha_label(bool chinese);
const char* filter_label(bool chinese);

}  // namespace vantrel
