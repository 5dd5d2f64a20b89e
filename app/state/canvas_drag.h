// The canvas's pointer gesture in progress, one of eight variants. The application
// starts it idle and stores it; the canvas gestures (app/canvas/canvas_gestures.h)
// give it its other states.
//
// `before` is the project as it was at the press: it is pushed as the gesture's one
// undo step on the first frame that changes the document, and dropped unpushed at a
// release that changed nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "app/state/vec2f.h"
#include "model/records.h"

namespace vantrel {

// Where each element of a group move started (page points).
struct DragOrigin {
  ElementId id;
  double x = 0.0, y = 0.0;
  bool operator==(const DragOrigin&) const = default;
};

namespace gesture {

struct Idle {};
struct Move {
  std::optional<ComicProject> before;
  ElementId id;
  Vec2f press;        // screen point of the button-down
  CanvasPoint start;  // element origin at the press
  bool moving = false;  // latched once past the threshold, so moving back reaches the start
};
struct MoveGroup {
  std::vector<DragOrigin> origins;
  std::optional<ComicProject> before;
  Vec2f press;
  bool moving = false;
};
struct Marquee {
  Vec2f start, current;  // screen points
};
struct Resize {
  std::optional<ComicProject> before;
  ElementId id;
  Vec2f press;
  CanvasPoint start_origin;
  CanvasSize start_size;
  double rotation = 0.0;  // degrees
  std::uint8_t handle = 0;
  bool moving = false;
};
struct TailDrag {
  std::optional<ComicProject> before;
  ElementId id;
  std::size_t tail = 0;
};
struct CornerDrag {
  std::optional<ComicProject> before;
  ElementId id;
  std::size_t corner = 0;
};
struct PhotoPan {
  std::optional<ComicProject> before;
  ElementId id;
  Vec2f press;
  CanvasPoint start_offset;  // imageOffsetX, imageOffsetY at the press (absent: 0)
  bool moving = false;
};

}  // namespace gesture

struct CanvasDrag {
  // In the order of the variant numbers 0 to 7.
  using State = std::variant<gesture::Idle, gesture::Move, gesture::MoveGroup, gesture::Marquee, gesture::Resize,
                             gesture::TailDrag, gesture::CornerDrag, gesture::PhotoPan>;
  State state;
  bool is_idle() const { return std::holds_alternative<gesture::Idle>(state); }
  template <class T>
  T* as() {
    return std::get_if<T>(&state);
  }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&state);
  }
};

}  // namespace vantrel
