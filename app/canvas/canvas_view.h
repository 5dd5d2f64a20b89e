// The canvas view: the page rectangle and the mapping between page points and
// screen points that every canvas routine shares, the fit, the wheel and the
// drag-pan. Pure functions over EditorApp's view fields, no toolkit types.
#pragma once

#include <optional>

#include "app/state/editor_app.h"

namespace vantrel {

// A rectangle in screen points (min top-left, max bottom-right).
struct ScreenRect {
  Vec2f min;
  Vec2f max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2f centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  bool contains(Vec2f p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const ScreenRect&) const = default;
};

// ---- View constants
inline constexpr float kFitMinArea = 80.0f;  // the area must be strictly larger on both axes
inline constexpr float kFitMargin = 64.0f;   // 32 screen points on each side
inline constexpr float kFitMinZoom = 0.35f, kFitMaxZoom = 1.5f;
inline constexpr float kWheelMinZoom = 0.25f, kWheelMaxZoom = 2.5f;
inline constexpr float kWheelZoomRate = 0.002f;  // per screen point of wheel delta
inline constexpr float kWheelPanRate = 0.8f;
inline constexpr float kWheelDeadZone = 0.1f;  // a delta of this or less is ignored
inline constexpr float kMinBoxSide = 8.0f;     // element screen boxes are at least this big
// Our own bound: pages larger than this (in page points) are treated as broken and not
// painted, so no float overflow reaches the painter.
inline constexpr double kMaxPaintablePageSide = 1.0e6;

// True when the page's size can be shown: finite, positive and not absurdly large.
bool page_is_paintable(const ComicPage& page);

// The view of one frame: the canvas area, the page's size and its top-left corner on screen.
struct CanvasView {
  ScreenRect area;
  Vec2f origin;  // the page origin: top-left of the page rectangle
  float zoom = 1.0f;
  Vec2f page_size;  // in page points, as 32-bit floats

  ScreenRect page_rect() const {
    return {origin, {origin.x + page_size.x * zoom, origin.y + page_size.y * zoom}};
  }
  // page point -> screen, in 32-bit floats
  Vec2f page_to_screen(double x, double y) const {
    return {origin.x + static_cast<float>(x) * zoom, origin.y + static_cast<float>(y) * zoom};
  }
  // screen -> page: computed in 32-bit floats, widened after
  CanvasPoint screen_to_page(Vec2f s) const {
    return {static_cast<double>((s.x - origin.x) / zoom), static_cast<double>((s.y - origin.y) / zoom)};
  }
  // The element's box on screen, ignoring rotation; each side at least kMinBoxSide.
  ScreenRect element_screen_box(const ComicElement& element) const;
};

// The view for the current page in `area`; none when `current_page` is not a valid
// index or the page (or the zoom) cannot be painted.
std::optional<CanvasView> canvas_view_for(const EditorApp& app, const ScreenRect& area);

// The zoom that fits a page into an area: min((W-64)/pw, (H-64)/ph) clamped to [0.35, 1.5].
float fit_zoom(float area_width, float area_height, double page_width, double page_height);

// Step 2 of the frame: serves `fit_requested` when the area is larger than 80 x 80.
void apply_fit(EditorApp& app, const ScreenRect& area);

// Step 6: a wheel delta in screen points (positive moves the content right and down).
// With Ctrl it zooms about `pointer` (when known); otherwise it pans by 0.8 x delta.
void apply_wheel(EditorApp& app, const ScreenRect& area, Vec2f delta, bool ctrl, std::optional<Vec2f> pointer);

// What the view step reads of the frame's pointer state.
struct CanvasViewInput {
  bool hovered = false;
  std::optional<Vec2f> pointer;
  Vec2f wheel;  // already smoothed without Ctrl, in screen points; notches taken only over the canvas
  bool ctrl = false;
  bool space_held = false;  // Space down and no widget holds keyboard focus
  bool dragging = false;    // the canvas region is being dragged
  bool primary_down = false, middle_down = false;
  Vec2f drag_delta;  // pointer movement of this frame
};

// The cursor the view asks for (none: leave it to the gestures or the toolkit).
enum class CanvasCursor : std::uint8_t {
  Arrow,
  PointingHand,
  ResizeEW,
  ResizeNWSE,
  ResizeNS,
  ResizeNESW,
  Move,
  OpenHand,
  Grabbing,
};

// Steps 2, 6 and 7: fit, wheel and drag-pan. Returns the drag-pan's cursor.
std::optional<CanvasCursor> canvas_view_step(EditorApp& app, const ScreenRect& area, const CanvasViewInput& in);

// Spreads wheel notches over a few frames for the plain (pan) wheel; Ctrl zoom takes
// the notches at once. Our own choice of points per notch and decay. The decay
// follows the time between frames, so a notch is handed out in about the same
// time (a sixth of a second) however fast the frames come.
struct WheelSmoother {
  static constexpr float kPointsPerNotch = 50.0f;
  static constexpr float kShare = 0.35f;               // share of what is pending taken in 1/60 s
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr float kMaxStepSeconds = 1.0f / 20.0f;  // a frame after a long wait counts as this
  Vec2f pending;
  // Adds this frame's notches and returns the delta (points) to apply this frame;
  // `seconds` is the time since the last frame.
  Vec2f step(Vec2f notches, bool ctrl, float seconds = kFrameSeconds);
  // Distance is still waiting to be handed out: the next frame should follow at once.
  bool busy() const { return pending.x != 0.0f || pending.y != 0.0f; }
};

}  // namespace vantrel
