// Numeric rules shared by every renderer and reader: NaN-ignoring min/max,
// saturating float-to-integer conversion, rounding half away from zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vantrel {

// max and min ignore NaN: with one NaN operand the other wins.
inline double nmax(double a, double b) { return std::fmax(a, b); }
inline double nmin(double a, double b) { return std::fmin(a, b); }
inline float nmaxf(float a, float b) { return std::fmax(a, b); }
inline float nminf(float a, float b) { return std::fmin(a, b); }

// clamp that ignores NaN in the bounds and maps a NaN value to lo.
inline double nclamp(double v, double lo, double hi) {
  if (std::isnan(v)) return lo;
  return nmin(nmax(v, lo), hi);
}

// Float to integer, truncating toward zero, saturating at the type's range; NaN gives 0.
template <class I, class F>
constexpr I sat_cast(F v) {
  static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
  if (v != v) return 0;
  if (v <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (v >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// "round": half away from zero (std::round), then saturate.
template <class I, class F>
inline I round_sat(F v) {
  return sat_cast<I>(std::round(v));
}

// A float channel value to a byte: clamp to 0..255 and truncate toward zero.
inline std::uint8_t to_byte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<std::uint8_t>(v);
}

inline bool finite(double v) { return std::isfinite(v); }

}  // namespace vantrel
