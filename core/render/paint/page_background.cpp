/*
 * Lays the paper colour over the whole target, then draws the optional gradient and the texture
 * layers through a Canvas scaled from page points to pixels. The order matters, as each step
 * paints over the one before.
 */
#include "render/paint/page_background.h"

#include <cmath>

#include "model/color.h"
#include "render/paint/canvas.h"
#include "render/paint/page_texture.h"
#include "render/paint/rounded_rect.h"

namespace vantrel {

namespace {
Rgba8 opaque(Rgba8 c) {
  c.a = 255;
  return c;
}
}  // namespace

void render_page_background(Pixmap& target, const ComicPage& page, float scale) {
  const Rgba8 paper = opaque(parse_hex_color(page.backgroundHex));
  target.fill_premul(paper);  // opaque, so premultiplied equals straight
  // Beyond here `scale` is a divisor and a transform, so NaN, zero and negative values stop with
  // the plain paper.
  if (!std::isfinite(scale) || !(scale > 0.0f)) return;

  const float w = static_cast<float>(page.width);
  const float h = static_cast<float>(page.height);
  Canvas canvas(target);
  canvas.set_transform(Transform::scale(scale));

  if (page.backgroundGradientEndHex) {
    LinearGradient g;
    g.start = {0.0, 0.0};
    g.end = {static_cast<double>(0.25f * w), static_cast<double>(h)};
    g.start_color = paper;
    g.end_color = opaque(parse_hex_color(*page.backgroundGradientEndHex));
    const auto rect = rounded_rect_bezier_path(0.0f, 0.0f, w, h, 0.0f);
    if (rect && g.is_drawable()) canvas.fill(*rect, g);
  }

  // The target's size in points: 800 pixels at scale 2 show 400 points.
  const float vis_w = static_cast<float>(target.width()) / scale;
  const float vis_h = static_cast<float>(target.height()) / scale;
  for (const TextureLayer& layer : page_texture_layers(page, vis_w, vis_h)) canvas.fill(layer.path, layer.color);
}

}  // namespace vantrel
