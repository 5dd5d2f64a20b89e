// The fixed number sequence behind the paper speckles: the same page always gets the
// same speckles, at every resolution.
#pragma once

#include <cstdint>

namespace vantrel {

class SpeckleSequence {
 public:
  static constexpr std::uint64_t kSeed = 983;

  // Steps the state (× 1664525 + 1013904223, wrapping) and gives
  // (state mod 65536) ÷ 65536, a value in [0, 1).
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ % 65536u) / 65536.0f;
  }
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = kSeed;
};

}  // namespace vantrel
