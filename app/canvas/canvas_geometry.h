// Canvas geometry shared by the painting and the gestures: resize, tail and corner
// handle points, turning points about a centre, the resize cursors, hit testing in
// stacking order, the origins of a group move and a panel's default corner points.
// Frames turn by `rotationDegrees` about their centre, clockwise on screen.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "app/canvas/canvas_view.h"

namespace vantrel {

// 32-bit float factor from degrees to radians, as every canvas turn uses it.
inline constexpr float kDegToRad = 0.017453292f;
// An element counts as turned when |rotation| is more than this (handles, outlines, boxes).
inline constexpr float kTurnThreshold = 0.01f;

// A handle: its number (0..7 for resize handles, the index for tails and corners) and screen point.
struct HandlePoint {
  int number = 0;
  Vec2f pos;
  bool operator==(const HandlePoint&) const = default;
};
using ResizeHandles = std::array<HandlePoint, 8>;

// Resize handles clockwise from the top-left: corners and edge midpoints of the box,
// turned about its centre when |angle| > 0.01 degree.
ResizeHandles rotated_rect_points(const ScreenRect& box, float angle_degrees);
// Each record turned about `pivot` by the angle whose sine and cosine are given.
ResizeHandles rotate_handles(const ResizeHandles& handles, Vec2f pivot, float sin, float cos);
// The four points turned about `centre`, in their order.
std::array<Vec2f, 4> rotate_points(const std::array<Vec2f, 4>& points, Vec2f centre, float sin, float cos);
// The four corners of a box (top-left, top-right, bottom-right, bottom-left).
std::array<Vec2f, 4> box_corners(const ScreenRect& box);

// One handle per corner point (freeformPoints, or the unit square when absent).
std::vector<HandlePoint> panel_corner_points(const ComicElement& element, Vec2f origin, float zoom);
// One handle per resolved tail: its tip, or (anchor, 1 + length) in the unit frame.
std::vector<HandlePoint> tail_handle_points(const ComicElement& element, Vec2f origin, float zoom);
// The page point of a unit-frame point of the element (w, h raised to at least `min_side`).
CanvasPoint unit_to_page(const ComicElement& element, CanvasPoint unit, double min_side = 0.0);

// The resize cursor of handle 0..7 for an element turned by `rotation_degrees`.
CanvasCursor resize_cursor_for_handle(int handle, float rotation_degrees);

// Whether the page point lies in the element's (turned) frame, edges included.
bool element_contains_point(const ComicElement& element, CanvasPoint q);
// Index of the topmost element containing the page point; none when no element does.
std::optional<std::size_t> element_index_at_point(const std::vector<ComicElement>& elements, CanvasPoint q);
// The topmost element containing the page point, or none.
const ComicElement* element_at_point(const std::vector<ComicElement>& elements, CanvasPoint q);

// Where each element of a group move started (DragOrigin, app/state/canvas_drag.h).
// In page order, every unlocked element whose id is in `selected_ids`.
std::vector<DragOrigin> collect_drag_origins(const std::vector<ComicElement>& elements,
                                             const std::set<ElementId>& selected_ids);

// The element's corner points, first set to the unit square when absent (an empty
// list stays empty); returned for changing in place.
std::vector<CanvasPoint>& ensure_freeform_points(std::optional<std::vector<CanvasPoint>>& points);

}  // namespace vantrel
