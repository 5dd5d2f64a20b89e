// Scripted pointer frames for the canvas gestures: a page of 612 x 792 with its
// origin at (100, 50) on screen, and presses, drags and releases fed one frame
// at a time through the pointer adapter into canvas_gesture_step.
#pragma once

#include <gtest/gtest.h>

#include "app/canvas/canvas_gestures.h"
#include "app/canvas/pointer_tracker.h"
#include "app/support/app_fixture.h"

namespace vantrel::test {

inline ComicElement element_at(ElementKind kind, double x, double y, double w, double h) {
  ComicElement e = ComicElement::create(kind, {0, 0});
  e.frame = {{x, y}, {w, h}};
  return e;
}

struct GestureScript {
  AppFixture f;
  CanvasView view;
  PointerTracker tracker;
  double time = 100.0;
  bool shift = false, alt = false, space = false;
  std::vector<GestureEffects> effects;

  explicit GestureScript(float zoom = 1.0f) {
    ComicPage page = ComicPage::create(1);
    page.elements.clear();
    f.app.project.pages = {std::move(page)};
    f.app.current_page = 0;
    f.app.zoom = zoom;
    view.area = {{0, 0}, {1400, 1000}};
    view.origin = {100, 50};
    view.zoom = zoom;
    view.page_size = {612, 792};
  }
  ComicPage& page() { return f.app.project.pages[0]; }
  ComicElement& add(ComicElement e) { return page().elements.emplace_back(std::move(e)); }
  ComicElement& el(std::size_t i) { return page().elements[i]; }
  // A page point on screen.
  Vec2f at(double x, double y) const { return view.page_to_screen(x, y); }

  void frame(std::optional<Vec2f> pos, bool down, bool secondary = false, double dt = 1.0 / 60.0) {
    RawPointer raw;
    time += dt;
    raw.time = time;
    raw.pos = pos;
    raw.hovered = pos.has_value();
    raw.down = {down, secondary, false};
    raw.shift = shift;
    raw.alt = alt;
    raw.space_held = space;
    effects.push_back(canvas_gesture_step(f.app, view, tracker.step(raw)));
  }
  void click(Vec2f p) {
    frame(p, true);
    frame(p, false);
  }
  void double_click(Vec2f p) {
    click(p);
    click(p);
  }
  void right_click(Vec2f p) {
    frame(p, false, true);
    frame(p, false, false);
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  void drag(Vec2f from, Vec2f to, int steps = 6) {
    frame(from, true);
    for (int i = 1; i <= steps; ++i) {
      float k = static_cast<float>(i) / static_cast<float>(steps);
      frame(Vec2f{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, true);
    }
    frame(to, false);
  }
  // Press, hold until the drag starts without moving, then go to `to` and release.
  void hold_drag(Vec2f from, Vec2f to) {
    frame(from, true);
    frame(from, true, false, kDragStartHoldSeconds + 0.01);
    frame(to, true);
    frame(to, false);
  }
};

}  // namespace vantrel::test
