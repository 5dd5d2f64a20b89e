// A point or offset in screen points, 32-bit floats as the toolkit uses them.
#pragma once

namespace vantrel {

struct Vec2f {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2f&) const = default;
};

}  // namespace vantrel
