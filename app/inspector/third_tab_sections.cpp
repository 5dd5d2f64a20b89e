/*
 * Turns one comic element's optional fields into view structs for the tab's sliders, chips and
 * buttons, and writes the controls' edits back to that element. The view functions only read: an
 * absent field is shown through a stand-by or default value and stays absent. The edit functions
 * change the element first and then commit the session, directly or by handing it to
 * `store_value`. View and edit take their limits from the same range constants, so a slider and
 * its stored value cannot disagree about them. The balloon tail functions work on a list passed in
 * by the caller rather than on the element's own field.
 */
#include "app/inspector/third_tab_sections.h"

#include "util/utf8.h"

namespace vantrel {

namespace {

struct TailChoice {
  const char* text;
  TailStyle style;
};
// The order here is the order of the chips on screen. `balloon_tails_view` indexes this table by
// the size of its chip array, so it needs at least four rows.
constexpr TailChoice kTailChoices[] = {
    {"Pointed", TailStyle::Pointed},
    {"Curved", TailStyle::Curved},
    {"Lightning", TailStyle::Lightning},
    {"Thought Dots", TailStyle::Dots},
};

constexpr const char* kBlankBalloonLabel = "Balloon";

// Stand-by values of the lettering keys while absent.
constexpr double kWarpStandby = 0.0, kDepthStandby = 5.0, kShearStandby = 0.14, kTiltStandby = 0.0;
// Each range serves twice: as the slider's ends in `lettering_depth_view` and, through
// `lettering_range`, as the limits of a stored value.
constexpr ValueRange kWarpRange{-1.0, 1.0}, kDepthRange{0.0, 24.0}, kShearRange{-0.5, 0.5}, kTiltRange{-30.0, 30.0};

// Stand-by values and ranges of the photo keys.
constexpr ValueRange kExposureRange{-1.0, 1.0}, kContrastRange{0.4, 1.8}, kSaturationRange{0.0, 2.0},
    kWarmthRange{-1.0, 1.0}, kToleranceRange{0.03, 0.55}, kStrengthRange{0.0, 1.0};
constexpr double kToleranceStandby = 0.18, kStrengthStandby = 0.85;

// Corners are in unit coordinates with y growing downward: the top-left of an uncut panel is {0,
// 0} and the bottom-left {0, 1}.
struct ShapeCorners {
  PanelShape shape;
  std::array<CanvasPoint, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};
// Rectangle has no row on purpose of the lookup in `set_panel_shape`: it is stored as the absence
// of points. SkewRight, for example, is the unit square with its bottom-right corner pulled in to
// x = 0.9.
constexpr ShapeCorners kShapeCorners[] = {
    {PanelShape::SkewRight, {{{0, 0}, {1, 0}, {0.9, 1}, {0, 1}}}},
    {PanelShape::SkewLeft, {{{0.1, 0}, {1, 0}, {1, 1}, {0, 1}}}},
    {PanelShape::Wedge, {{{0, 0.04}, {1, 0}, {0.88, 1}, {0.04, 0.94}}}},
};

// Replaces the element's whole tail list. The commit comes after the assignment so that it sees
// the new list.
void store_tails(ComicElement& element, std::vector<ComicBalloonTail> tails, EditSession& session) {
  element.balloonTails = std::move(tails);
  session.commit();
}

// Returns the optional itself, not its value, so that a setter can make an absent key present.
// Tilt leaves the switch for the last return, which gives every path a result. A new key needs a
// case both here and in `lettering_range`, or it would silently act on the tilt.
std::optional<double>& lettering_key(ComicElement& e, LetteringKey key) {
  switch (key) {
    case LetteringKey::Warp: return e.letteringWarp;
    case LetteringKey::Depth: return e.letteringDepth;
    case LetteringKey::Shear: return e.letteringShear;
    case LetteringKey::Tilt: break;
  }
  return e.glyphTiltDegrees;
}

ValueRange lettering_range(LetteringKey key) {
  switch (key) {
    case LetteringKey::Warp: return kWarpRange;
    case LetteringKey::Depth: return kDepthRange;
    case LetteringKey::Shear: return kShearRange;
    case LetteringKey::Tilt: break;
  }
  return kTiltRange;
}

// The photo counterpart of `lettering_key`; Strength takes the last return. It must stay in step
// with `photo_range`, or a value would be limited by another key's range.
std::optional<double>& photo_key(ComicElement& e, PhotoKey key) {
  switch (key) {
    case PhotoKey::Exposure: return e.imageExposure;
    case PhotoKey::Contrast: return e.imageContrast;
    case PhotoKey::Saturation: return e.imageSaturation;
    case PhotoKey::Warmth: return e.imageWarmth;
    case PhotoKey::Tolerance: return e.instantAlphaTolerance;
    case PhotoKey::Strength: break;
  }
  return e.imageFilterIntensity;
}

ValueRange photo_range(PhotoKey key) {
  switch (key) {
    case PhotoKey::Exposure: return kExposureRange;
    case PhotoKey::Contrast: return kContrastRange;
    case PhotoKey::Saturation: return kSaturationRange;
    case PhotoKey::Warmth: return kWarmthRange;
    case PhotoKey::Tolerance: return kToleranceRange;
    case PhotoKey::Strength: break;
  }
  return kStrengthRange;
}

}  // namespace

// ---- BALLOON TAILS

BalloonTailsView balloon_tails_view(const std::vector<ComicBalloonTail>& tails, bool zh) {
  BalloonTailsView view;
  view.count_label = std::string(zh ? "数量" : "Tails") + ": " + std::to_string(tails.size());
  view.remove_shown = !tails.empty();
  view.add_enabled = tail_can_be_added(tails);
  view.tail_controls = !tails.empty();
  // The empty test must come first, since `tails[0]` on an empty list is undefined. A tail that
  // has no style of its own is shown as Curved.
  const TailStyle noted = tails.empty() ? TailStyle::Curved : tails[0].style.value_or(TailStyle::Curved);
  for (std::size_t i = 0; i < view.chips.size(); ++i)
    view.chips[i] = {kTailChoices[i].text, kTailChoices[i].style, kTailChoices[i].style == noted};
  // With no tails, a default-constructed one supplies the bend and width, so both sliders hold
  // defined values even while `tail_controls` is false.
  const ComicBalloonTail first = tails.empty() ? ComicBalloonTail{} : tails[0];
  view.bend = {first.bend, kTailBendRange};
  view.width = {first.width, kTailWidthRange};
  return view;
}

const char* tail_tip_text(bool zh) {
  return zh ? "提示：在画布直接拖动绿色圆点任意指路。" : "Tip: Drag the green dot on canvas to aim tail.";
}

void set_first_tail_style(ComicElement& element, std::vector<ComicBalloonTail> tails, TailStyle style,
                          EditSession& session) {
  // Returns before the commit, so a click without a tail makes no edit.
  if (tails.empty()) return;
  tails[0].style = style;
  store_tails(element, std::move(tails), session);
}

namespace {
// A first-tail slider's value, clamped (a non-finite value is refused).
void set_first_tail_number(ComicElement& element, std::vector<ComicBalloonTail> tails, double ComicBalloonTail::*field,
                           double value, ValueRange range, EditSession& session) {
  if (tails.empty()) return;
  // A bend of 1.7 is stored as 1.0 and a width of 0.02 as 0.08.
  auto v = clamped_value(value, range.min, range.max);
  // A refused value leaves both the element and the session untouched.
  if (!v) return;
  tails[0].*field = *v;
  store_tails(element, std::move(tails), session);
}
}  // namespace

void set_first_tail_bend(ComicElement& element, std::vector<ComicBalloonTail> tails, double bend,
                         EditSession& session) {
  set_first_tail_number(element, std::move(tails), &ComicBalloonTail::bend, bend, kTailBendRange, session);
}

void set_first_tail_width(ComicElement& element, std::vector<ComicBalloonTail> tails, double width,
                          EditSession& session) {
  set_first_tail_number(element, std::move(tails), &ComicBalloonTail::width, width, kTailWidthRange, session);
}

// ---- CONNECT BALLOON

std::vector<BridgeTarget> collect_bridge_targets(const std::vector<ComicElement>& elements, const ElementId& skip) {
  std::vector<BridgeTarget> out;
  for (const ComicElement& e : elements) {
    // Leaving out `skip` keeps a balloon from being offered as its own target.
    if (e.kind != ElementKind::Balloon || e.id == skip) continue;
    // The trimmed text only decides whether the label is blank: three spaces give "Balloon", while
    // "  Hi" keeps its leading spaces.
    bool blank = trim_unicode_space(e.text).empty();
    out.emplace_back(e.id, blank ? std::string(kBlankBalloonLabel) : first_code_points(e.text, kBridgeLabelCut));
  }
  return out;
}

std::string bridge_shown_text(const ComicElement& element, const std::vector<BridgeTarget>& candidates, bool zh) {
  // The artwork is tested before its link is read, as either may be absent.
  if (element.artwork && element.artwork->nextBalloonId) {
    for (const BridgeTarget& t : candidates)
      if (t.first == *element.artwork->nextBalloonId) return t.second;
  }
  return zh ? "无串联" : "None";
}

// ---- 3D WARP & EXTRUSION

std::array<LetteringSlider, 4> lettering_depth_view(const ComicElement& e, bool zh) {
  // The ids stay the same in both languages; only the labels change. An absent depth is shown with
  // the stand-by 5.0, and nothing is written by showing it.
  return {{
      {zh ? "拱形弯曲" : "Arch Warp", "warp", LetteringKey::Warp, slider_view(e.letteringWarp, kWarpStandby, kWarpRange)},
      {zh ? "立体厚度" : "3D Depth", "depth", LetteringKey::Depth,
       slider_view(e.letteringDepth, kDepthStandby, kDepthRange)},
      {zh ? "字形斜切" : "Slant", "slant", LetteringKey::Shear, slider_view(e.letteringShear, kShearStandby, kShearRange)},
      {zh ? "单字倾角" : "Char Tilt", "tilt", LetteringKey::Tilt,
       slider_view(e.glyphTiltDegrees, kTiltStandby, kTiltRange)},
  }};
}

void apply_lettering_preset(ComicElement& element, std::size_t preset, EditSession& session) {
  // Valid indexes are 0 to 2; a larger one changes nothing and commits nothing.
  if (preset >= kLetteringPresets.size()) return;
  const LetteringPreset& p = kLetteringPresets[preset];
  // Preset values are stored as they are, without passing `lettering_range`, so the table itself
  // has to keep within the slider ranges. "Slam!" does: depth 10 lies in 0 to 24 and tilt -4 in
  // -30 to 30.
  element.letteringWarp = p.warp;
  element.letteringDepth = p.depth;
  element.letteringShear = p.shear;
  element.glyphTiltDegrees = p.tilt;
  // One commit covers all four keys, so a preset counts as a single edit.
  session.commit();
}

void set_lettering_value(ComicElement& element, LetteringKey key, double value, EditSession& session) {
  store_value(lettering_key(element, key), value, lettering_range(key), session);
}

// ---- PANEL SHAPE

std::array<PanelShapeButton, 4> panel_shape_view(const ComicElement& e, bool zh) {
  // Selection looks only at whether points are present; stored corners are not compared with the
  // shape table.
  return {{
      {zh ? "标准矩形" : "Rectangle", PanelShape::Rectangle, !e.freeformPoints.has_value()},
      {zh ? "右斜切" : "Skew R", PanelShape::SkewRight, false},
      {zh ? "左斜切" : "Skew L", PanelShape::SkewLeft, false},
      {zh ? "梯形冲击" : "Wedge", PanelShape::Wedge, false},
  }};
}

void set_panel_shape(ComicElement& element, PanelShape shape, EditSession& session) {
  if (shape == PanelShape::Rectangle) element.freeformPoints.reset();
  // For Rectangle no row matches, so the points just removed stay removed. Another shape
  // overwrites all earlier points, including corners placed by hand.
  for (const ShapeCorners& s : kShapeCorners)
    if (s.shape == shape) element.freeformPoints = std::vector<CanvasPoint>(s.corners.begin(), s.corners.end());
  session.commit();
}

const char* edit_corners_label(bool zh) { return zh ? "画布拖角点" : "Edit Corners"; }

// ---- PHOTO FRAMING

PhotoFramingView photo_framing_view(const ComicElement& e) {
  PhotoFramingView view;
  // An absent mode counts as Fill, so one of the two buttons is selected even on an untouched
  // photo.
  const ImageContentMode mode = e.imageContentMode.value_or(ImageContentMode::Fill);
  view.fill_selected = mode == ImageContentMode::Fill;
  view.fit_selected = mode == ImageContentMode::Fit;
  view.zoom = slider_view(e.imageScale, 1.0, kPhotoZoomRange);
  view.flip_selected = e.imageFlipHorizontal.value_or(false);
  return view;
}

void set_content_mode(ComicElement& element, ImageContentMode mode, EditSession& session) {
  element.imageContentMode = mode;
  session.commit();
}

void set_photo_zoom(ComicElement& element, double zoom, EditSession& session) {
  store_value(element.imageScale, zoom, kPhotoZoomRange, session);
}

std::int32_t rot90_next(std::optional<std::int32_t> turns) {
  // Absent means no turn yet, so the first quarter turn gives 1.
  if (!turns) return 1;
  // 3 wraps to 0, and 2147483647 also gives 0. The remainder keeps the sign of a negative input:
  // -6 gives -1, and the next turn gives 0. The result lies between -3 and 3, so the narrowing
  // cast loses nothing.
  return static_cast<std::int32_t>((static_cast<std::int64_t>(*turns) + 1) % 4);
}

void rotate_photo_quarter(ComicElement& element, EditSession& session) {
  // The key stays present after a full circle, holding 0 rather than becoming absent.
  element.imageRotationQuarterTurns = rot90_next(element.imageRotationQuarterTurns);
  session.commit();
}

void flip_photo_horizontal(ComicElement& element, EditSession& session) {
  // The first flip stores true and the second stores false; the key does not go back to absent.
  element.imageFlipHorizontal = !element.imageFlipHorizontal.value_or(false);
  session.commit();
}

// ---- COLOR & FILTERS

ColorFiltersView color_filters_view(const ComicElement& e, bool zh) {
  ColorFiltersView view;
  // The stand-by values differ by kind: exposure and warmth rest at 0.0, contrast and saturation
  // at 1.0.
  view.adjustments = {{
      {zh ? "曝光" : "Exposure", "exposure", PhotoKey::Exposure, slider_view(e.imageExposure, 0.0, kExposureRange)},
      {zh ? "对比度" : "Contrast", "contrast", PhotoKey::Contrast, slider_view(e.imageContrast, 1.0, kContrastRange)},
      {zh ? "饱和度" : "Saturation", "saturation", PhotoKey::Saturation,
       slider_view(e.imageSaturation, 1.0, kSaturationRange)},
      {zh ? "色温" : "Warmth", "warmth", PhotoKey::Warmth, slider_view(e.imageWarmth, 0.0, kWarmthRange)},
  }};
  view.instant_alpha = e.instantAlphaEnabled.value_or(false);
  // Filled even while instant alpha is off; `instant_alpha` tells the caller whether to show it.
  // The strength slider below is paired with `strength_row` in the same way.
  view.tolerance = {zh ? "容差" : "Tolerance", "tolerance", PhotoKey::Tolerance,
                    slider_view(e.instantAlphaTolerance, kToleranceStandby, kToleranceRange)};
  view.filter = e.imageFilter.value_or(ImageFilter::None);
  view.strength_row = view.filter != ImageFilter::None;
  view.strength = {zh ? "强度" : "Strength", "strength", PhotoKey::Strength,
                   slider_view(e.imageFilterIntensity, kStrengthStandby, kStrengthRange)};
  return view;
}

void set_photo_value(ComicElement& element, PhotoKey key, double value, EditSession& session) {
  // Field and range are both chosen by the same key: a contrast of 2.5 goes to `imageContrast` as
  // 1.8.
  store_value(photo_key(element, key), value, photo_range(key), session);
}

const char* instant_alpha_label(bool zh) { return zh ? "去纯色背景" : "Instant Alpha"; }
const char* filter_label(bool zh) { return zh ? "漫画滤镜" : "Filter"; }

}  // namespace vantrel
