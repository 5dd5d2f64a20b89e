/*
 * Turns one frame of pointer input into selection changes, a cursor and edits of the current page.
 * canvas_gesture_step drives it: it picks the cursor, selects for a right click, runs at most one
 * of double-click, drag start and click, then updates the drag in progress and finally releases
 * it. A drag start puts one gesture state into app.drag, holding the start values and, where the
 * gesture edits the document, a copy of the project. The update overload for that state works from
 * those start values instead of adding to the last frame, so clamping and snapping do not build
 * up. Selection handles are tested before elements, both for the cursor and for the press.
 */
#include "app/canvas/canvas_gestures.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_geometry.h"
#include "app/canvas/inline_editor.h"
#include "app/canvas/snapping.h"
#include "app/commands/element_commands.h"
#include "app/commands/photo_commands.h"
#include "model/document_ops.h"

namespace vantrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An image that is present but empty counts as no photo.
bool has_photo(const ComicElement& e) { return e.imageData && !e.imageData->empty(); }

bool is_text_kind(ElementKind k) {
  return k == ElementKind::Balloon || k == ElementKind::Caption || k == ElementKind::Lettering;
}

bool is_picture_kind(ElementKind k) {
  return k == ElementKind::Panel || k == ElementKind::Image || k == ElementKind::Sticker;
}

// std::clamp is undefined when lo > hi; a page too small for the limits keeps the
// value between them whichever way round they are.
double clamp_between(double v, double a, double b) {
  double lo = std::fmin(a, b), hi = std::fmax(a, b);
  // NaN comes out as the lower limit, so it never reaches a frame origin.
  if (std::isnan(v)) return lo;
  return std::fmin(std::fmax(v, lo), hi);
}

// For limits already in order: NaN gives lo and an infinity ends at the nearer limit.
double clamp_to(double v, double lo, double hi) { return std::isnan(v) ? lo : std::fmin(std::fmax(v, lo), hi); }

// The element with this id on the current page, for changing; null when gone.
ComicElement* live_element(EditorApp& app, const ElementId& id) { return find_on_current_page(app, id); }

// The first change of a gesture pushes its copy of the project; later frames find it gone.
void commit_change(EditorApp& app, std::optional<ComicProject>& before) {
  if (before) {
    app.push_undo(std::move(*before));
    // Moving out of an optional leaves it engaged, so without the reset the next frame would push
    // a moved-from project as a second undo step.
    before.reset();
  }
  app.mark_changed();
}

// Pointer travel since the press in page points: 30 screen points to the right at zoom 2 give 15.
// Only the zoom matters, as this is a difference of two screen positions.
CanvasPoint page_delta(const CanvasView& view, Vec2f p, Vec2f press) {
  return {static_cast<double>((p.x - press.x) / view.zoom), static_cast<double>((p.y - press.y) / view.zoom)};
}

// ---- Hover cursor
std::optional<CanvasCursor> hover_cursor(const EditorApp& app, const CanvasView& view, Vec2f p, bool alt) {
  const ComicPage* page = app.current_page_ptr();
  if (!page) return std::nullopt;
  if (app.selected) {
    const ComicElement* e = nullptr;
    for (const ComicElement& x : page->elements)
      if (x.id == *app.selected) e = &x;
    if (e && !e->isLocked) {
      // The order tail, corner, resize is the same as in handle_gesture, with the same distances,
      // so the cursor matches what a press here would take hold of. Where handles overlap, the
      // first one within reach wins, not the nearest.
      if (e->kind == ElementKind::Balloon && !has_photo(*e))
        for (const HandlePoint& h : tail_handle_points(*e, view.origin, view.zoom))
          if (distance(h.pos, p) <= kTailPick) return CanvasCursor::PointingHand;
      if (app.edit_corners && e->kind == ElementKind::Panel)
        for (const HandlePoint& h : panel_corner_points(*e, view.origin, view.zoom))
          if (distance(h.pos, p) <= kCornerPick) return CanvasCursor::PointingHand;
      float angle = static_cast<float>(e->rotationDegrees);
      for (const HandlePoint& h : rotated_rect_points(view.element_screen_box(*e), std::isfinite(angle) ? angle : 0))
        if (distance(h.pos, p) <= kResizePick) return resize_cursor_for_handle(h.number, angle);
    }
  }
  // Reached only when no handle is near. Handles go first because their pick distance extends past
  // the element, over empty page or a neighbour.
  const ComicElement* hit = element_at_point(page->elements, view.screen_to_page(p));
  if (!hit || hit->isLocked) return std::nullopt;
  return alt && has_photo(*hit) ? CanvasCursor::OpenHand : CanvasCursor::Move;
}

// ---- Right-click selection
void right_click_select(EditorApp& app, const CanvasView& view, Vec2f p) {
  const ComicPage* page = app.current_page_ptr();
  const ComicElement* hit = page ? element_at_point(page->elements, view.screen_to_page(p)) : nullptr;
  if (!hit) {
    if (app.selected) app.edit_corners = false;
    app.select_element(std::nullopt);
    return;
  }
  ElementId id = hit->id;
  if (app.selected != id) app.edit_corners = false;
  // A right click on a member of a group keeps the group and only makes that member primary: with
  // A and B selected and A primary, clicking B leaves both selected and B primary. An element
  // outside the selection goes through select_element instead.
  if (app.selected_ids.contains(id)) app.selected = id;
  else app.select_element(id);
}

// ---- Double-click
void double_click(EditorApp& app, const CanvasView& view, Vec2f p) {
  const ComicPage* page = app.current_page_ptr();
  const ComicElement* hit = page ? element_at_point(page->elements, view.screen_to_page(p)) : nullptr;
  if (!hit) {
    app.inline_edit.reset();
    return;
  }
  // Copied out so that nothing below reads through hit once app has been handed to calls that may
  // change the page.
  const ElementId id = hit->id;
  const ElementKind kind = hit->kind;
  const bool locked = hit->isLocked;
  // The primary selection stays a member of the multi-selection, so later edits
  // (which prune the primary to the set) keep it.
  app.selected = id;
  app.selected_ids.insert(id);
  // Text kinds open the in-place editor, the others import a photo. A locked element is still
  // selected above, but neither action starts.
  if (is_text_kind(kind)) {
    if (!locked) begin_inline_edit(app, id);
    return;
  }
  app.inline_edit.reset();
  if (!locked) import_photo_into_panel(app, id);
}

// ---- Click
void click(EditorApp& app, const CanvasView& view, Vec2f p, bool shift) {
  const ComicPage* page = app.current_page_ptr();
  const ComicElement* hit = page ? element_at_point(page->elements, view.screen_to_page(p)) : nullptr;
  if (!hit) {
    app.inline_edit.reset();
    if (app.selected) app.edit_corners = false;
    // Shift on empty canvas keeps the selection, so a missed Shift-click does not lose a group.
    if (!shift) app.select_element(std::nullopt);
    return;
  }
  const ElementId id = hit->id;
  // A click on the element being edited leaves its editor open; a click elsewhere closes it.
  if (app.inline_edit != id) app.inline_edit.reset();
  if (app.selected != id) app.edit_corners = false;
  if (shift) app.toggle_multi_select(id);
  else app.select_element(id);
}

// ---- Drag start
std::optional<CanvasDrag::State> handle_gesture(EditorApp& app, const CanvasView& view, Vec2f press) {
  // Only the primary selection offers handles, and only while it is unlocked. Each returned state
  // clones the project here, before the gesture has changed anything, so that copy is what undo
  // returns to.
  if (!app.selected) return std::nullopt;
  ComicElement* e = live_element(app, *app.selected);
  if (!e || e->isLocked) return std::nullopt;
  if (e->kind == ElementKind::Balloon && !has_photo(*e))
    for (const HandlePoint& h : tail_handle_points(*e, view.origin, view.zoom))
      if (distance(h.pos, press) <= kTailPick)
        return gesture::TailDrag{app.project.clone(), e->id, static_cast<std::size_t>(h.number)};
  if (app.edit_corners && e->kind == ElementKind::Panel)
    for (const HandlePoint& h : panel_corner_points(*e, view.origin, view.zoom))
      if (distance(h.pos, press) <= kCornerPick)
        return gesture::CornerDrag{app.project.clone(), e->id, static_cast<std::size_t>(h.number)};
  float angle = static_cast<float>(e->rotationDegrees);
  for (const HandlePoint& h : rotated_rect_points(view.element_screen_box(*e), std::isfinite(angle) ? angle : 0))
    if (distance(h.pos, press) <= kResizePick)
      return gesture::Resize{app.project.clone(), e->id, press, e->frame.origin, e->frame.size,
                             e->rotationDegrees, static_cast<std::uint8_t>(h.number)};
  return std::nullopt;
}

void drag_start(EditorApp& app, const CanvasView& view, Vec2f press, bool shift, bool alt) {
  app.inline_edit.reset();
  app.drag = {};
  // A handle hit returns before the selection logic, so pressing a handle that lies over another
  // element does not select that element.
  if (std::optional<CanvasDrag::State> handle = handle_gesture(app, view, press)) {
    app.drag.state = std::move(*handle);
    return;
  }
  const ComicPage* page = app.current_page_ptr();
  if (!page) return;
  const ComicElement* hit = element_at_point(page->elements, view.screen_to_page(press));
  if (!hit) {
    // Without Shift the rubber band starts from an empty selection; with Shift, release adds to
    // what is already selected.
    if (!shift) app.select_element(std::nullopt);
    app.edit_corners = false;
    app.drag.state = gesture::Marquee{press, press};
    return;
  }
  const ComicElement e = hit->clone();
  const std::optional<ElementId> before = app.selected;
  // Pressing a member of a group without Shift keeps the group, so the drag moves all of it.
  // Pressing an element outside it selects that element first.
  if (shift) app.toggle_multi_select(e.id);
  else if (app.selected_ids.contains(e.id)) app.selected = e.id;
  else app.select_element(e.id);
  // Corner editing lasts only while the same element stays primary.
  if (!app.selected || app.selected != before) app.edit_corners = false;
  // The element is selected, but app.drag stays idle as set above, so later updates do nothing.
  if (e.isLocked) return;
  // A Shift-press that took the element out of the selection drags nothing: the
  // group that is left was not what the pointer took hold of.
  if (!app.selected_ids.contains(e.id)) return;
  // Alt pans the photo inside its frame instead of moving the element. Offsets that are not set
  // start from 0.
  if (alt && has_photo(e) && is_picture_kind(e.kind)) {
    app.drag.state = gesture::PhotoPan{app.project.clone(), e.id, press,
                                       {e.imageOffsetX.value_or(0.0), e.imageOffsetY.value_or(0.0)}};
  } else if (app.selected_ids.size() < 2) {
    app.drag.state = gesture::Move{app.project.clone(), e.id, press, e.frame.origin};
  } else {
    app.drag.state = gesture::MoveGroup{collect_drag_origins(page->elements, app.selected_ids), app.project.clone(),
                                        press};
  }
}

// ---- Drag update, one function per variant
void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::Move& g) {
  // Exactly 1.5 points is not yet a move. The negated comparison also makes a NaN distance count
  // as no movement.
  if (!g.moving && !(distance(p, g.press) > kMoveThreshold)) return;
  g.moving = true;  // latched: moving back to the press reaches the start again
  ComicElement* e = live_element(app, g.id);
  if (!e) return;
  CanvasPoint d = page_delta(view, p, g.press);
  CanvasPoint proposed{g.start.x + d.x, g.start.y + d.y};
  // The dereference relies on canvas_gesture_step, which calls update only when there is a current
  // page.
  const ComicPage& page = *app.current_page_ptr();
  SnapResult snap = snap_to_guides(page, g.id, proposed.x, proposed.y);
  app.guide_xs = snap.guide_x;
  app.guide_ys = snap.guide_y;
  // Clamping comes after snapping, so the rule that part of the element stays on the page wins
  // over a guide.
  CanvasPoint next = clamp_move(page, *e, {proposed.x + snap.dx, proposed.y + snap.dy});
  // Leaving before commit_change means a frame without a real change pushes no undo copy and marks
  // nothing changed.
  if (next == e->frame.origin) return;
  e->frame.origin = next;
  commit_change(app, g.before);
}

void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::MoveGroup& g) {
  if (!g.moving && !(distance(p, g.press) > kMoveThreshold)) return;
  g.moving = true;
  CanvasPoint d = page_delta(view, p, g.press);
  const ComicPage& page = *app.current_page_ptr();
  bool changed = false;
  for (const DragOrigin& o : g.origins) {
    ComicElement* e = live_element(app, o.id);
    if (!e) continue;
    // Each member is clamped on its own: one may stop at the page edge while the others go on. As
    // the origins are those of the press, moving the pointer back restores the spacing.
    CanvasPoint next = clamp_move(page, *e, {o.x + d.x, o.y + d.y});
    if (next == e->frame.origin) continue;
    e->frame.origin = next;
    changed = true;
  }
  // One commit per frame for the whole group, however many members moved.
  if (changed) commit_change(app, g.before);
}

// Only the moving corner is tracked; elements are picked at the release.
void update(EditorApp&, const CanvasView&, Vec2f p, gesture::Marquee& g) { g.current = p; }

void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::Resize& g) {
  if (!g.moving && !(distance(p, g.press) > kResizeThreshold)) return;
  g.moving = true;
  ComicElement* e = live_element(app, g.id);
  if (!e) return;
  CanvasRect next = resize_frame({g.start_origin, g.start_size}, g.rotation, g.handle, page_delta(view, p, g.press));
  // A non-finite frame is dropped. NaN compares unequal to everything, so the equality test alone
  // would let it into the document.
  if (!std::isfinite(next.origin.x) || !std::isfinite(next.origin.y) || !std::isfinite(next.size.width) ||
      !std::isfinite(next.size.height) || next == e->frame)
    return;
  e->frame = next;
  commit_change(app, g.before);
}

CanvasPoint unit_point_of_pointer(const CanvasView& view, const ComicElement& e, Vec2f p) {
  return page_to_unit(e, view.screen_to_page(p));
}

void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::TailDrag& g) {
  ComicElement* e = live_element(app, g.id);
  if (!e) return;
  std::vector<ComicBalloonTail> tails = resolve_balloon_tails(*e);
  // There is no threshold, so the tip goes to the pointer from the first update. Tips are stored
  // in the balloon's unit frame and may lie up to four frame sizes outside it: a pointer at unit x
  // 7 gives 5.
  if (g.tail < tails.size()) {
    CanvasPoint u = unit_point_of_pointer(view, *e, p);
    if (std::isfinite(u.x) && std::isfinite(u.y))
      tails[g.tail].tip = CanvasPoint{clamp_to(u.x, kTipMin, kTipMax), clamp_to(u.y, kTipMin, kTipMax)};
  }
  // The list form is written back also for an index gone stale.
  if (e->balloonTails == tails) return;
  e->balloonTails = std::move(tails);
  commit_change(app, g.before);
}

void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::CornerDrag& g) {
  ComicElement* e = live_element(app, g.id);
  if (!e) return;
  // Taken before ensure_freeform_points, which works on the element's own list, so the comparison
  // at the end also notices points that call filled in.
  const ComicElement was = e->clone();
  std::vector<CanvasPoint>& points = ensure_freeform_points(e->freeformPoints);
  if (g.corner < points.size()) {
    CanvasPoint u = unit_point_of_pointer(view, was, p);
    if (std::isfinite(u.x) && std::isfinite(u.y))
      points[g.corner] = {clamp_to(u.x, kCornerMin, kCornerMax), clamp_to(u.y, kCornerMin, kCornerMax)};
  }
  if (e->freeformPoints == was.freeformPoints) return;
  commit_change(app, g.before);
}

void update(EditorApp& app, const CanvasView& view, Vec2f p, gesture::PhotoPan& g) {
  if (!g.moving && !(distance(p, g.press) > kPhotoPanThreshold)) return;
  g.moving = true;
  ComicElement* e = live_element(app, g.id);
  if (!e) return;
  CanvasPoint d = page_delta(view, p, g.press);
  double ox = clamp_to(g.start_offset.x + d.x, -kPhotoOffsetLimit, kPhotoOffsetLimit);
  double oy = clamp_to(g.start_offset.y + d.y, -kPhotoOffsetLimit, kPhotoOffsetLimit);
  // An unset offset is unequal to any number, so a purely sideways pan still writes both offsets.
  if (e->imageOffsetX == ox && e->imageOffsetY == oy) return;
  e->imageOffsetX = ox;
  e->imageOffsetY = oy;
  commit_change(app, g.before);
}

// std::visit needs an overload for every state; this one covers a drag that took hold of nothing,
// such as one begun on a locked element.
void update(EditorApp&, const CanvasView&, Vec2f, gesture::Idle&) {}

// ---- Release
void release(EditorApp& app, const CanvasView& view) {
  if (const gesture::Marquee* m = app.drag.as<gesture::Marquee>()) {
    // The band may be drawn in any direction, so its corners are sorted first.
    ScreenRect box{{std::fmin(m->start.x, m->current.x), std::fmin(m->start.y, m->current.y)},
                   {std::fmax(m->start.x, m->current.x), std::fmax(m->start.y, m->current.y)}};
    const ComicPage* page = app.current_page_ptr();
    // One long side is enough: 7 by 0 selects, 6 by 6 does not.
    if (page && (box.width() > kMarqueeMinSide || box.height() > kMarqueeMinSide)) {
      for (const ComicElement& e : page->elements) {
        ScreenRect b = view.element_screen_box(e);
        // Touching the band is enough; an element need not lie inside it. The last one hit in page
        // order becomes primary.
        if (b.max.x >= box.min.x && b.min.x <= box.max.x && b.max.y >= box.min.y && b.min.y <= box.max.y) {
          app.selected_ids.insert(e.id);
          app.selected = e.id;
        }
      }
    }
  }
  // Must follow the marquee block, since m points into this state. Edits were already applied by
  // the updates, so an undo copy still held here belongs to a gesture that changed nothing and is
  // dropped.
  app.drag = {};
  app.guide_xs.clear();
  app.guide_ys.clear();
}

}  // namespace

CanvasRect resize_frame(const CanvasRect& start, double rotation_degrees, int handle, CanvasPoint d) {
  const double w0 = start.size.width, h0 = start.size.height;
  const double t = rotation_degrees * (kPi / 180.0);
  const double c = std::cos(t), s = std::sin(t);
  // Turns the page movement into the element's own axes. At 90 degrees, 10 points down the page
  // become lx = 10 and ly = 0, so the width changes.
  const double lx = c * d.x + s * d.y, ly = -s * d.x + c * d.y;
  double nw = w0, nh = h0;
  // Which side each handle moves: -1 the start side, +1 the end side, 0 none.
  static constexpr int kSideX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  // Read together, the tables run clockwise from the top-left corner: 0 top-left, 1 top, 2
  // top-right, up to 7 left. An index out of range is treated as 4, the bottom-right corner.
  static constexpr int kSideY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  const int k = handle >= 0 && handle < 8 ? handle : 4;
  // Only a side the handle moves is held to the minimum: a width of 100 dragged by -90 on the
  // right handle stops at 28, while the height stays as it was, even below 28.
  if (kSideX[k] != 0) nw = std::fmax(w0 + kSideX[k] * lx, kMinResizeSide);
  if (kSideY[k] != 0) nh = std::fmax(h0 + kSideY[k] * ly, kMinResizeSide);
  // The centre moves by half the size change, turned back into page axes, which keeps the opposite
  // side in place. Unrotated, x 50 and width 100, left handle dragged by -20: the width becomes
  // 120, the centre goes from 100 to 90 and x to 30, so the right edge stays at 150. Using the
  // limited size stops the frame from sliding once the minimum is reached.
  const double sx = kSideX[k] * (nw - w0) / 2.0, sy = kSideY[k] * (nh - h0) / 2.0;
  const double cx = start.origin.x + w0 / 2.0 + (c * sx - s * sy);
  const double cy = start.origin.y + h0 / 2.0 + (s * sx + c * sy);
  return {{cx - nw / 2.0, cy - nh / 2.0}, {nw, nh}};
}

CanvasPoint page_to_unit(const ComicElement& e, CanvasPoint q) {
  // Sides count as at least 1, so an element without width or height causes no division by zero.
  const double w = std::fmax(e.frame.size.width, 1.0), h = std::fmax(e.frame.size.height, 1.0);
  const double cx = e.frame.origin.x + w / 2.0, cy = e.frame.origin.y + h / 2.0;
  // The negative angle undoes the element's turn about its centre. Unrotated, with origin (100,
  // 100) and size 200 by 100, the page point (150, 150) gives (0.25, 0.5).
  const double t = -e.rotationDegrees * (kPi / 180.0);
  const double c = std::cos(t), s = std::sin(t);
  const double dx = q.x - cx, dy = q.y - cy;
  const double u = dx * c - dy * s, v = dx * s + dy * c;
  return {0.5 + u / w, 0.5 + v / h};
}

CanvasPoint clamp_move(const ComicPage& page, const ComicElement& e, CanvasPoint o) {
  // An element 100 wide on a page 600 wide may have its x between -80 and 580.
  return {clamp_between(o.x, kMoveKeepOnPage - e.frame.size.width, page.width - kMoveKeepOnPage),
          clamp_between(o.y, kMoveKeepOnPage - e.frame.size.height, page.height - kMoveKeepOnPage)};
}

std::optional<CanvasCursor> gesture_cursor(const EditorApp& app) {
  if (app.drag.as<gesture::Move>() || app.drag.as<gesture::MoveGroup>()) return CanvasCursor::Move;
  if (app.drag.as<gesture::TailDrag>() || app.drag.as<gesture::CornerDrag>()) return CanvasCursor::PointingHand;
  if (app.drag.as<gesture::PhotoPan>()) return CanvasCursor::Grabbing;
  if (const gesture::Resize* r = app.drag.as<gesture::Resize>())
    return resize_cursor_for_handle(r->handle, static_cast<float>(r->rotation));
  return std::nullopt;
}

GestureEffects canvas_gesture_step(EditorApp& app, const CanvasView& view, const CanvasInput& in) {
  GestureEffects fx;
  // Space pans instead of starting, moving or showing a gesture; a release still ends
  // the gesture, so none outlives the button (a rubber band or snap lines left on screen).
  if (in.space_held) {
    if (in.drag_stopped) release(app, view);
    return fx;
  }
  // 1. The cursor: over handles and elements when idle; a gesture keeps its own.
  if (!app.drag.is_idle()) fx.cursor = gesture_cursor(app);
  else if (in.hovered && in.pointer) fx.cursor = hover_cursor(app, view, *in.pointer, in.alt);
  // 2. Right click: the selection, then the menu.
  if (in.secondary_clicked && in.pointer) {
    right_click_select(app, view, *in.pointer);
    fx.open_context_menu = true;
  }
  // 3. Exactly one of double-click, drag start and click.
  if (in.double_clicked && in.clicked && in.pointer) double_click(app, view, *in.pointer);
  else if (in.drag_started && in.primary_down && in.press) drag_start(app, view, *in.press, in.shift, in.alt);
  else if (in.clicked && in.pointer) click(app, view, *in.pointer, in.shift);
  // 4. The drag update.
  if (in.dragging && in.primary_down && in.pointer && app.current_page_ptr())
    std::visit([&](auto& g) { update(app, view, *in.pointer, g); }, app.drag.state);
  // 5. The release.
  if (in.drag_stopped) release(app, view);
  return fx;
}

}  // namespace vantrel
