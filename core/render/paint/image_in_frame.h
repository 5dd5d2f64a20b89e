// Drawing a photo into a frame: fill or fit, zoom, offsets and rotation, through an
// optional clip mask.
#pragma once

#include <cstdint>
#include <optional>

#include "image/rgba_bitmap.h"
#include "render/paint/canvas.h"
#include "render/paint/path.h"
#include "render/paint/pixmap.h"
#include "render/paint/transform.h"

namespace vantrel {

// Where the photo goes; every value in pixels of the target.
struct ImageFrameLayout {
  float frame_x = 0.0f;
  float frame_y = 0.0f;
  float frame_width = 0.0f;
  float frame_height = 0.0f;
  bool fit = false;        // true for content mode fit; false for fill and an absent mode
  float scale = 1.0f;      // zoom, used as max(scale, 0.1)
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  float rotation_degrees = 0.0f;  // clockwise on the page; |rotation| <= 0.01 means none
  float pivot_x = 0.0f;
  float pivot_y = 0.0f;
};

// A clip mask: the inside of `path` mapped to pixels by `transform` (for a photo, the
// element's body under the element's transform).
struct ClipMask {
  Path path;
  Transform transform;
};

// The map from image pixel (i, j) to target pixels: (left + k·i, top + k·j), then the
// rotation about the pivot. None when nothing is to be drawn (a frame side <= 0 or not a
// number, an empty image, or a map that is not finite).
std::optional<Transform> image_in_frame_transform(std::uint32_t image_width, std::uint32_t image_height,
                                                  const ImageFrameLayout& layout);

// Draws the straight-alpha image (premultiplied with floors into a pixmap of its own
// size first) with bilinear filtering, opacity 1, source-over, through the mask when
// given. Nothing here clips to the frame. The canvas's transform is not used: its state
// is saved and restored around the call.
void draw_image_in_frame(Canvas& target, const RgbaBitmap& image, const ImageFrameLayout& layout,
                         const ClipMask* mask);
// The same from an image already premultiplied (callers that draw one photo often).
void draw_image_in_frame(Canvas& target, const Pixmap& premultiplied, const ImageFrameLayout& layout,
                         const ClipMask* mask);

}  // namespace vantrel
