// The canvas's pointer gesture in progress. The application only starts it idle
// and stores it; the canvas gives it its other states.
#pragma once

#include <cstdint>

namespace vantrel {

struct CanvasDrag {
  enum class Kind : std::uint8_t { Idle };
  Kind kind = Kind::Idle;
  bool is_idle() const { return kind == Kind::Idle; }
};

}  // namespace vantrel
