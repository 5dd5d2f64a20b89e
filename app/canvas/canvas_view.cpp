/*
 * Turns the zoom and pan held in EditorApp into one frame's page-to-screen mapping, and changes
 * them for fit, wheel and drag. canvas_view_step runs the fit first, then the wheel, then the
 * drag, so input of the same frame acts on the fitted view. canvas_view_for only reads that state,
 * so a view built before the step does not show its changes. WheelSmoother keeps the scroll
 * distance not yet handed out between frames.
 */
#include "app/canvas/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

bool finite_positive(double v) { return std::isfinite(v) && v > 0.0; }

// A NaN passes through both comparisons unchanged; fit_zoom and apply_wheel test for it
// themselves.
float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

bool page_is_paintable(const ComicPage& page) {
  return finite_positive(page.width) && finite_positive(page.height) && page.width <= kMaxPaintablePageSide &&
         page.height <= kMaxPaintablePageSide;
}

ScreenRect CanvasView::element_screen_box(const ComicElement& element) const {
  Vec2f min = page_to_screen(element.frame.origin.x, element.frame.origin.y);
  float w = std::fmax(static_cast<float>(element.frame.size.width) * zoom, kMinBoxSide);
  float h = std::fmax(static_cast<float>(element.frame.size.height) * zoom, kMinBoxSide);
  return {min, {min.x + w, min.y + h}};
}

std::optional<CanvasView> canvas_view_for(const EditorApp& app, const ScreenRect& area) {
  const ComicPage* page = app.current_page_ptr();
  if (!page || !page_is_paintable(*page)) return std::nullopt;
  if (!std::isfinite(app.zoom) || !(app.zoom > 0.0f) || !std::isfinite(app.pan.x) || !std::isfinite(app.pan.y))
    return std::nullopt;
  CanvasView view;
  view.area = area;
  view.zoom = app.zoom;
  view.page_size = {static_cast<float>(page->width), static_cast<float>(page->height)};
  // Pan is measured from the centred position: with the area's centre at x 500, a page 612 wide,
  // zoom 1 and no pan, the origin is 500 - 306 = 194.
  Vec2f c = area.centre();
  view.origin = {c.x + app.pan.x - view.page_size.x * app.zoom * 0.5f,
                 c.y + app.pan.y - view.page_size.y * app.zoom * 0.5f};
  if (!std::isfinite(view.origin.x) || !std::isfinite(view.origin.y)) return std::nullopt;
  return view;
}

// The tighter axis decides: an area of 1000 x 800 and a page of 612 x 792 give 936/612 = 1.53 and
// 736/792 = 0.93, so the zoom is 0.93.
float fit_zoom(float area_width, float area_height, double page_width, double page_height) {
  float zx = (area_width - kFitMargin) / static_cast<float>(page_width);
  float zy = (area_height - kFitMargin) / static_cast<float>(page_height);
  float z = std::fmin(zx, zy);
  if (std::isnan(z)) return kFitMinZoom;
  return clampf(z, kFitMinZoom, kFitMaxZoom);
}

void apply_fit(EditorApp& app, const ScreenRect& area) {
  if (!app.fit_requested) return;
  if (!(area.width() > kFitMinArea) || !(area.height() > kFitMinArea)) return;  // tried again next frame
  if (const ComicPage* page = app.current_page_ptr(); page && page_is_paintable(*page)) {
    app.zoom = fit_zoom(area.width(), area.height(), page->width, page->height);
    app.pan = {};
  }
  // Cleared even when there is no paintable page, so the request does not wait for a later one;
  // zoom and pan then stay as they were.
  app.fit_requested = false;
}

void apply_wheel(EditorApp& app, const ScreenRect& area, Vec2f delta, bool ctrl, std::optional<Vec2f> pointer) {
  if (!(std::fabs(delta.x) > kWheelDeadZone) && !(std::fabs(delta.y) > kWheelDeadZone)) return;
  if (ctrl) {
    float z0 = app.zoom;
    float z1 = clampf(z0 * (1.0f + kWheelZoomRate * delta.y), kWheelMinZoom, kWheelMaxZoom);
    if (std::isnan(z1)) z1 = std::isfinite(z0) ? clampf(z0, kWheelMinZoom, kWheelMaxZoom) : kWheelMinZoom;
    if (pointer) {
      Vec2f c = area.centre();
      // Keeps the page point under the pointer in place: going from zoom 1 to 1.1 with no pan and
      // the pointer 200 right of the centre, the new pan is 200 - 1.1 * 200 = -20. The floor of
      // 0.01 prevents a division by zero.
      float r = z1 / std::fmax(z0, 0.01f);
      Vec2f next{(pointer->x - c.x) - r * (pointer->x - (c.x + app.pan.x)),
                 (pointer->y - c.y) - r * (pointer->y - (c.y + app.pan.y))};
      if (std::isfinite(next.x) && std::isfinite(next.y)) app.pan = next;
    }
    app.zoom = z1;
    return;
  }
  Vec2f next{app.pan.x + kWheelPanRate * delta.x, app.pan.y + kWheelPanRate * delta.y};
  if (std::isfinite(next.x) && std::isfinite(next.y)) app.pan = next;
}

std::optional<CanvasCursor> canvas_view_step(EditorApp& app, const ScreenRect& area, const CanvasViewInput& in) {
  apply_fit(app, area);
  // Notches count only while the pointer hovers the canvas (the caller takes them
  // so); what a notch taken there still has to hand out goes on once the pointer
  // has left, so a notch always pans its whole distance.
  apply_wheel(app, area, in.wheel, in.ctrl, in.pointer);
  auto pan_by = [&](Vec2f d) {
    Vec2f next{app.pan.x + d.x, app.pan.y + d.y};
    if (std::isfinite(next.x) && std::isfinite(next.y)) app.pan = next;
  };
  if (in.dragging && in.middle_down) {
    pan_by(in.drag_delta);
    return CanvasCursor::Grabbing;
  }
  if (in.space_held) {
    if (in.dragging && in.primary_down) {
      pan_by(in.drag_delta);
      return CanvasCursor::Grabbing;
    }
    if (in.hovered) return CanvasCursor::OpenHand;
  }
  return std::nullopt;
}

Vec2f WheelSmoother::step(Vec2f notches, bool ctrl, float seconds) {
  Vec2f add{notches.x * kPointsPerNotch, notches.y * kPointsPerNotch};
  if (!std::isfinite(add.x) || !std::isfinite(add.y)) add = {};
  if (ctrl) {
    // Zoom takes the notches at once; what was still spreading is dropped.
    pending = {};
    return add;
  }
  pending.x += add.x;
  pending.y += add.y;
  const float dt = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kMaxStepSeconds) : kFrameSeconds;
  // Compounding makes the result independent of the frame rate: one step of 1/30 s hands out 1 -
  // 0.65 * 0.65 = 0.5775, the same as two steps of 1/60 s.
  const float share = 1.0f - std::pow(1.0f - kShare, dt / kFrameSeconds);
  Vec2f out{pending.x * share, pending.y * share};
  // The tail end goes out whole, so a notch always adds up to its full distance.
  if (std::fabs(pending.x - out.x) < 1.0f) out.x = pending.x;
  if (std::fabs(pending.y - out.y) < 1.0f) out.y = pending.y;
  // After a tail step this leaves exactly zero, which is what busy() tests for.
  pending.x -= out.x;
  pending.y -= out.y;
  return out;
}

}  // namespace vantrel
