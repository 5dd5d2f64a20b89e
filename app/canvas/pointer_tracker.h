// The pointer adapter: turns the raw button and pointer state of each frame into the
// canvas's CanvasInput. A click is reported at the release, a double-click at the
// second release (so a dialog it opens never leaves a button stuck down), and a drag
// starts once the pointer moved a little or was held a while; drags are hit-tested
// at the button-down position, so a fast flick still takes the handle it began on.
#pragma once

#include <array>
#include <optional>

#include "app/canvas/canvas_gestures.h"

namespace vantrel {

// Our own choices of the adapter's thresholds.
inline constexpr float kDragStartDistance = 3.0f;    // screen points from the press
inline constexpr double kDragStartHoldSeconds = 0.4;  // a press held this long starts a drag too
inline constexpr double kDoubleClickSeconds = 0.3;   // between the two releases
inline constexpr float kDoubleClickDistance = 6.0f;

// One frame of raw pointer state.
struct RawPointer {
  double time = 0.0;  // seconds, any steady clock
  std::optional<Vec2f> pos;
  bool hovered = false;  // the canvas region is under the pointer (a press counts only then)
  std::array<bool, 3> down{};  // primary, secondary, middle
  bool shift = false, alt = false;
  bool space_held = false;
};

class PointerTracker {
 public:
  CanvasInput step(const RawPointer& raw);
  // When a press held still becomes a drag (the clock of RawPointer::time); none
  // unless the primary button is down on the canvas and no drag has started.
  std::optional<double> drag_start_due() const;

 private:
  std::array<bool, 3> was_down_{};
  bool primary_pressed_ = false, secondary_pressed_ = false, dragging_ = false;
  Vec2f press_pos_;
  double press_time_ = 0.0;
  std::optional<Vec2f> last_click_pos_;
  double last_click_time_ = 0.0;
};

}  // namespace vantrel
