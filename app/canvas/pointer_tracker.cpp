/*
 * Compares each frame's buttons with the previous frame's to find presses and releases, and turns
 * them into clicks, double-clicks and drags. step must see the frames in time order, as press and
 * click state carries over from one call to the next.
 */
#include "app/canvas/pointer_tracker.h"

#include <cmath>

namespace vantrel {

namespace {
float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

std::optional<double> PointerTracker::drag_start_due() const {
  // was_down_ holds the buttons as of the last step, so the answer is for the time between frames.
  if (!primary_pressed_ || dragging_ || !was_down_[0]) return std::nullopt;
  return press_time_ + kDragStartHoldSeconds;
}

CanvasInput PointerTracker::step(const RawPointer& raw) {
  CanvasInput in;
  in.hovered = raw.hovered;
  in.pointer = raw.pos;
  in.shift = raw.shift;
  in.alt = raw.alt;
  in.space_held = raw.space_held;
  in.primary_down = raw.down[0];
  const bool pressed = raw.down[0] && !was_down_[0];
  const bool released = !raw.down[0] && was_down_[0];

  if (pressed && raw.hovered && raw.pos) {
    primary_pressed_ = true;
    dragging_ = false;
    press_pos_ = *raw.pos;
    press_time_ = raw.time;
  }
  // Also filled on the release frame, since primary_pressed_ is cleared only further down.
  if (primary_pressed_) in.press = press_pos_;
  if (primary_pressed_ && raw.down[0] && !dragging_) {
    bool moved = raw.pos && distance(*raw.pos, press_pos_) >= kDragStartDistance;
    if (moved || raw.time - press_time_ >= kDragStartHoldSeconds) {
      dragging_ = true;
      in.drag_started = true;
    }
  }
  in.dragging = primary_pressed_ && raw.down[0] && dragging_;
  if (released && primary_pressed_) {
    if (dragging_) {
      in.drag_stopped = true;
    } else {
      in.clicked = true;
      Vec2f at = raw.pos.value_or(press_pos_);
      in.pointer = at;
      // Releases at 1.0 s and 1.25 s, 4 points apart, make a double-click; one more at 1.4 s is a
      // single click again, because the position was reset.
      if (last_click_pos_ && raw.time - last_click_time_ <= kDoubleClickSeconds &&
          distance(*last_click_pos_, at) <= kDoubleClickDistance) {
        in.double_clicked = true;
        last_click_pos_.reset();  // a third click starts again
      } else {
        last_click_pos_ = at;
        last_click_time_ = raw.time;
      }
    }
    primary_pressed_ = dragging_ = false;
  }

  if (raw.down[1] && !was_down_[1] && raw.hovered) secondary_pressed_ = true;
  if (!raw.down[1] && was_down_[1] && secondary_pressed_) {
    secondary_pressed_ = false;
    // Let go over the canvas only: moving off it first cancels the right click, which
    // would otherwise change the selection and open the menu over another panel.
    in.secondary_clicked = raw.pos.has_value() && raw.hovered;
  }
  // Must stay last: the press and release tests above need the previous frame's buttons.
  was_down_ = raw.down;
  return in;
}

}  // namespace vantrel
