// A photo's non-destructive settings and the pass that applies them: quarter turns,
// flips, instant alpha, exposure, contrast, saturation, warmth, then a named filter.
#pragma once

#include <cstdint>

#include "image/rgba_bitmap.h"
#include "model/enums.h"

namespace vantrel {

struct ComicElement;

// Field order and defaults as the element keys give them; the record clamps nothing.
struct ImageAdjustments {
  float filter_intensity = 1.0f;          // strength of the named filter, 0..1
  float instant_alpha_tolerance = 0.18f;  // colour distance (0..1) counted as background
  float exposure = 0.0f;                  // stops
  float contrast = 1.0f;                  // factor about mid-grey
  float saturation = 1.0f;                // factor
  float warmth = 0.0f;                    // warm > 0, cool < 0
  std::uint32_t quarter_turns = 0;        // clockwise; only the two lowest bits count
  ImageFilter filter = ImageFilter::None;
  bool instant_alpha = false;
  bool flip_horizontal = false;
  bool flip_vertical = false;

  bool operator==(const ImageAdjustments&) const = default;
};

// From the element's image keys; an absent key takes its default. A negative
// `imageRotationQuarterTurns` wraps as an unsigned count (-1 turns counter-clockwise).
ImageAdjustments image_adjustments_from_element(const ComicElement& element);

// The adjusted copy; never fails and leaves the input alone (only running out of memory
// gives an empty bitmap). The rvalue form works in place on the given bitmap (a quarter
// turn still makes one new buffer).
RgbaBitmap apply_image_adjustments(const RgbaBitmap& image, const ImageAdjustments& adjustments);
RgbaBitmap apply_image_adjustments(RgbaBitmap&& image, const ImageAdjustments& adjustments);

// The single steps, in the order apply_image_adjustments runs them.
RgbaBitmap rotate_quarter_turns(const RgbaBitmap& image, std::uint32_t quarter_turns);  // empty when out of memory
void flip_in_place(RgbaBitmap& image, bool horizontal, bool vertical);
void apply_instant_alpha(RgbaBitmap& image, float tolerance);
void apply_tone(RgbaBitmap& image, float exposure, float contrast, float saturation, float warmth);
// True when every tone value is within 0.001 of neutral, so the tone pass is skipped.
bool tone_is_neutral(float exposure, float contrast, float saturation, float warmth);

}  // namespace vantrel
