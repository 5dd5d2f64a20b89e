#include "app/canvas/canvas_geometry.h"

#include <cmath>

#include "model/document_ops.h"

namespace vantrel {

namespace {

Vec2f turn(Vec2f p, Vec2f c, float s, float co) {
  return {c.x + (p.x - c.x) * co - (p.y - c.y) * s, c.y + (p.y - c.y) * co + (p.x - c.x) * s};
}

constexpr std::array<CanvasPoint, 4> kUnitSquare{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

std::vector<HandlePoint> unit_points_to_handles(const ComicElement& element, const std::vector<CanvasPoint>& units,
                                                Vec2f origin, float zoom, double min_side) {
  std::vector<HandlePoint> out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    CanvasPoint p = unit_to_page(element, units[i], min_side);
    out.push_back({static_cast<int>(i),
                   {static_cast<float>(p.x) * zoom + origin.x, static_cast<float>(p.y) * zoom + origin.y}});
  }
  return out;
}

}  // namespace

ResizeHandles rotated_rect_points(const ScreenRect& box, float angle_degrees) {
  Vec2f c = box.centre();
  ResizeHandles h{{{0, {box.min.x, box.min.y}},
                   {1, {c.x, box.min.y}},
                   {2, {box.max.x, box.min.y}},
                   {3, {box.max.x, c.y}},
                   {4, {box.max.x, box.max.y}},
                   {5, {c.x, box.max.y}},
                   {6, {box.min.x, box.max.y}},
                   {7, {box.min.x, c.y}}}};
  if (!(std::fabs(angle_degrees) > kTurnThreshold)) return h;
  float a = angle_degrees * kDegToRad;
  return rotate_handles(h, c, std::sin(a), std::cos(a));
}

ResizeHandles rotate_handles(const ResizeHandles& handles, Vec2f pivot, float sin, float cos) {
  ResizeHandles out = handles;
  for (HandlePoint& h : out) h.pos = turn(h.pos, pivot, sin, cos);
  return out;
}

std::array<Vec2f, 4> rotate_points(const std::array<Vec2f, 4>& points, Vec2f centre, float sin, float cos) {
  std::array<Vec2f, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = turn(points[i], centre, sin, cos);
  return out;
}

std::array<Vec2f, 4> box_corners(const ScreenRect& box) {
  return {{{box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y}, {box.min.x, box.max.y}}};
}

CanvasPoint unit_to_page(const ComicElement& element, CanvasPoint unit, double min_side) {
  double w = std::fmax(element.frame.size.width, min_side);
  double h = std::fmax(element.frame.size.height, min_side);
  double cx = element.frame.origin.x + w / 2.0, cy = element.frame.origin.y + h / 2.0;
  double t = element.rotationDegrees * (3.14159265358979323846 / 180.0);
  double a = (unit.x - 0.5) * w, b = (unit.y - 0.5) * h;
  double c = std::cos(t), s = std::sin(t);
  return {cx + c * a - s * b, cy + s * a + c * b};
}

std::vector<HandlePoint> panel_corner_points(const ComicElement& element, Vec2f origin, float zoom) {
  if (element.freeformPoints) return unit_points_to_handles(element, *element.freeformPoints, origin, zoom, 0.0);
  return unit_points_to_handles(element, {kUnitSquare.begin(), kUnitSquare.end()}, origin, zoom, 0.0);
}

std::vector<HandlePoint> tail_handle_points(const ComicElement& element, Vec2f origin, float zoom) {
  std::vector<CanvasPoint> units;
  for (const ComicBalloonTail& tail : resolve_balloon_tails(element))
    units.push_back(tail.tip ? *tail.tip : CanvasPoint{tail.anchor, 1.0 + tail.length});
  return unit_points_to_handles(element, units, origin, zoom, 1.0);
}

CanvasCursor resize_cursor_for_handle(int handle, float rotation_degrees) {
  static constexpr float kBase[8] = {225, 270, 315, 0, 45, 90, 135, 180};
  float base = handle >= 0 && handle < 8 ? kBase[handle] : 0.0f;
  float a = std::fmod(base + rotation_degrees, 180.0f);
  if (a < 0.0f) a += 180.0f;
  float r = std::round(a / 45.0f);
  int k = std::isfinite(r) ? static_cast<int>(r) % 4 : 0;
  static constexpr CanvasCursor kCursors[4] = {CanvasCursor::ResizeEW, CanvasCursor::ResizeNWSE,
                                               CanvasCursor::ResizeNS, CanvasCursor::ResizeNESW};
  return kCursors[k];
}

bool element_contains_point(const ComicElement& e, CanvasPoint q) {
  const double x = e.frame.origin.x, y = e.frame.origin.y, w = e.frame.size.width, h = e.frame.size.height;
  if (std::fabs(e.rotationDegrees) >= kTurnThreshold) {
    double cx = x + w / 2.0, cy = y + h / 2.0;
    double t = -e.rotationDegrees * (3.14159265358979323846 / 180.0);
    double c = std::cos(t), s = std::sin(t);
    double dx = q.x - cx, dy = q.y - cy;
    q = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return x <= q.x && q.x <= x + w && y <= q.y && q.y <= y + h;
}

std::optional<std::size_t> element_index_at_point(const std::vector<ComicElement>& elements, CanvasPoint q) {
  for (std::size_t i = elements.size(); i-- > 0;)
    if (element_contains_point(elements[i], q)) return i;
  return std::nullopt;
}

const ComicElement* element_at_point(const std::vector<ComicElement>& elements, CanvasPoint q) {
  auto i = element_index_at_point(elements, q);
  return i ? &elements[*i] : nullptr;
}

std::vector<DragOrigin> collect_drag_origins(const std::vector<ComicElement>& elements,
                                             const std::set<ElementId>& selected_ids) {
  std::vector<DragOrigin> out;
  if (selected_ids.empty()) return out;
  for (const ComicElement& e : elements)
    if (!e.isLocked && selected_ids.contains(e.id)) out.push_back({e.id, e.frame.origin.x, e.frame.origin.y});
  return out;
}

std::vector<CanvasPoint>& ensure_freeform_points(std::optional<std::vector<CanvasPoint>>& points) {
  if (!points) points.emplace(kUnitSquare.begin(), kUnitSquare.end());
  return *points;
}

}  // namespace vantrel
