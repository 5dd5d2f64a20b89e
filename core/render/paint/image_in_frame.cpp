/*
 * Places a photo by computing one image-to-pixel transform, then draws it through the canvas
 * between a save and a restore, so the caller's transform and clip survive. The overload for
 * straight-alpha bitmaps premultiplies and hands over to the other one.
 */
#include "render/paint/image_in_frame.h"

#include <cmath>

#include "util/numeric.h"

namespace vantrel {

namespace {
constexpr float kMinZoom = 0.1f;
constexpr float kMinRotationDegrees = 0.01f;
}  // namespace

std::optional<Transform> image_in_frame_transform(std::uint32_t image_width, std::uint32_t image_height,
                                                  const ImageFrameLayout& l) {
  // Written as negated comparisons so that NaN sides are refused too.
  if (!(l.frame_width > 0.0f) || !(l.frame_height > 0.0f)) return std::nullopt;
  if (image_width == 0 || image_height == 0) return std::nullopt;
  const float iw = static_cast<float>(image_width);
  const float ih = static_cast<float>(image_height);
  const float sx = l.frame_width / iw;
  const float sy = l.frame_height / ih;
  // Fit takes the smaller ratio, fill the larger: at zoom 1 a 400 by 200 image in a 100 by 100
  // frame gets 0.25 (drawn 100 by 50) or 0.5 (200 by 100, starting 50 left of the frame).
  const float base = l.fit ? nminf(sx, sy) : nmaxf(sx, sy);
  const float k = nmaxf(l.scale, kMinZoom) * base;
  const float left = l.frame_x + (l.frame_width - iw * k) / 2.0f + l.offset_x;
  const float top = l.frame_y + (l.frame_height - ih * k) / 2.0f + l.offset_y;
  Transform t{k, 0.0, 0.0, k, left, top};
  if (std::fabs(l.rotation_degrees) > kMinRotationDegrees)
    t = t.then(Transform::rotate_about(l.rotation_degrees, l.pivot_x, l.pivot_y));
  if (!t.is_finite()) return std::nullopt;
  return t;
}

void draw_image_in_frame(Canvas& target, const Pixmap& image, const ImageFrameLayout& layout,
                         const ClipMask* mask) {
  const auto place = image_in_frame_transform(static_cast<std::uint32_t>(image.width()),
                                              static_cast<std::uint32_t>(image.height()), layout);
  if (!place) return;
  target.save();
  if (mask) {
    target.set_transform(mask->transform);
    target.clip(mask->path);
  }
  // The mask was clipped under its own transform; `place` already maps to pixels, so the canvas
  // must add nothing.
  target.set_transform(Transform::identity());
  target.draw_pixmap(image, *place, 1.0);
  target.restore();
}

void draw_image_in_frame(Canvas& target, const RgbaBitmap& image, const ImageFrameLayout& layout,
                         const ClipMask* mask) {
  // Tested before the conversion, so an undrawable layout costs no pixel work.
  if (!image_in_frame_transform(image.width, image.height, layout)) return;
  const auto pixmap = Pixmap::from_straight_rgba(image);
  if (!pixmap) return;
  draw_image_in_frame(target, *pixmap, layout, mask);
}

}  // namespace vantrel
