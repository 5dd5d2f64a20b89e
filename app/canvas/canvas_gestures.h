// The canvas's pointer gestures as pure steps over EditorApp: selecting by click,
// Shift-click and rubber band; moving one element (with snapping) or a group;
// resizing by eight handles that follow the rotation; dragging tail tips, panel
// corners and photos; the double-click (in-place editor or photo import); the
// right-click selection before the context menu; and the cursor over handles and
// elements. Fed one CanvasInput per frame, so scripted frames test them without a window.
//
// One gesture is one undo step: the project is copied at the press and pushed on
// the first frame that really changes the document; a click or a drag that never
// passes its threshold pushes none.
#pragma once

#include <optional>

#include "app/canvas/canvas_view.h"

namespace vantrel {

// ---- Pick distances (screen points; a handle is hit at this distance or closer)
inline constexpr float kResizePick = 10.0f;
inline constexpr float kTailPick = 11.0f;
inline constexpr float kCornerPick = 11.0f;
// ---- Movement before a gesture changes anything (screen points from the press; none for tails and corners)
inline constexpr float kMoveThreshold = 1.5f;
inline constexpr float kResizeThreshold = 1.0f;
inline constexpr float kPhotoPanThreshold = 1.0f;
// ---- Limits
inline constexpr double kMoveKeepOnPage = 20.0;  // page points of a moved element that stay on the page
inline constexpr double kMinResizeSide = 28.0;
inline constexpr double kTipMin = -4.0, kTipMax = 5.0;
inline constexpr double kCornerMin = -0.35, kCornerMax = 1.35;
inline constexpr double kPhotoOffsetLimit = 400.0;
inline constexpr float kMarqueeMinSide = 6.0f;  // a rubber band must be larger than this on one axis

// The canvas region's pointer state of one frame, made by the pointer adapter.
struct CanvasInput {
  bool hovered = false;            // the pointer is over the canvas region
  std::optional<Vec2f> pointer;    // the pointer now
  std::optional<Vec2f> press;      // where the primary button went down (drags are hit-tested here)
  bool clicked = false;            // primary press and release without a drag (reported at the release)
  bool double_clicked = false;     // the second click of a double-click (with `clicked`)
  bool secondary_clicked = false;  // the secondary button pressed and released on the canvas
  bool drag_started = false;       // the primary drag begins this frame
  bool dragging = false;           // a primary drag is going on (including its first frame)
  bool drag_stopped = false;       // the primary drag ended this frame
  bool primary_down = false;
  bool shift = false, alt = false;
  bool space_held = false;  // Space down and no widget holds keyboard focus
};

struct GestureEffects {
  std::optional<CanvasCursor> cursor;  // the cursor the gestures ask for this frame
  bool open_context_menu = false;      // after the right-click selection
};

// Steps 10 to 12 of the canvas frame: hover cursor, right-click selection, double-click,
// drag start or click, drag update, release. Nothing runs while Space is held.
GestureEffects canvas_gesture_step(EditorApp& app, const CanvasView& view, const CanvasInput& in);

// ---- Pieces, exposed for tests
// The frame after moving `handle` (0..7) of an element by `d` page points, the opposite
// edge or corner staying put on the page; each changed side at least 28.
CanvasRect resize_frame(const CanvasRect& start, double rotation_degrees, int handle, CanvasPoint d);
// A page point in the element's unit frame ((0, 0) top-left, (1, 1) bottom-right before the turn).
CanvasPoint page_to_unit(const ComicElement& element, CanvasPoint q);
// The origin clamped so at least 20 page points of the element stay on the page. When
// the page is too small for that on an axis, the origin stays between the two limits.
CanvasPoint clamp_move(const ComicPage& page, const ComicElement& element, CanvasPoint origin);
// The cursor a gesture in progress keeps (none for idle and the rubber band).
std::optional<CanvasCursor> gesture_cursor(const EditorApp& app);

}  // namespace vantrel
