// Small exact float helpers shared by the photo passes: luma, clamping to a byte
// range, and floor and round for non-negative values that vectorize.
#pragma once

namespace vantrel::pixel_math {

// 0.299 r + 0.587 g + 0.114 b, summed left to right in 32-bit float.
inline float luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// clamp(v, 0, 255); NaN gives 0.
inline float clamp255(float v) {
  v = v > 0.0f ? v : 0.0f;
  return v < 255.0f ? v : 255.0f;
}

// floor for 0 <= v < 2^31: truncation is the floor there.
inline float floor_nonneg(float v) { return static_cast<float>(static_cast<int>(v)); }

// round half away from zero for 0 <= v < 2^31 (v - trunc(v) is exact in float).
inline float round_nonneg(float v) {
  const float t = floor_nonneg(v);
  return v - t >= 0.5f ? t + 1.0f : t;
}

}  // namespace vantrel::pixel_math
