/*
 * Paints template cards' miniatures into bitmaps and hands them out as cached textures.
 * template_miniature looks in the cache first and renders only when the texture is missing and the
 * frame's budget allows. The geometry and colours come from the template catalogue, so the picture
 * follows the card layout. Cache and budget belong to the caller, who must supply a fresh budget
 * for each frame.
 */
#include "app/library/template_miniatures.h"

#include <cmath>

#include "app/library/template_catalogue.h"
#include "render/page_renderer.h"
#include "render/paint/canvas.h"
#include "render/paint/rounded_rect.h"

namespace vantrel {

namespace {
constexpr float kPaperRadius = 2.0f;
constexpr float kMaxMiniatureScale = 8.0f;  // a chosen cap: 752 x 976 pixels at most
}  // namespace

std::optional<RgbaBitmap> render_template_miniature(std::uint8_t id, float scale) {
  // A zero, negative, infinite or NaN scale is drawn at 1, so the rounding to pixels below gets a
  // finite number.
  if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
  scale = std::fmin(scale, kMaxMiniatureScale);
  auto pixmap = Pixmap::create(static_cast<int>(std::lround(kMiniatureWidth * scale)),
                               static_cast<int>(std::lround(kMiniatureHeight * scale)));
  if (!pixmap) return std::nullopt;
  // The layout of a card at the origin, shifted so the miniature starts at (0, 0).
  TemplateCardLayout card = template_card_layout(id, 0.0f, 0.0f);
  const float dx = -card.miniature.x0, dy = -card.miniature.y0;
  Canvas canvas(*pixmap);
  // All drawing below is in points; at scale 1.5 the 94 x 122 page fills 141 x 183 pixels.
  canvas.set_transform(Transform::scale(scale));
  if (auto paper = rounded_rect_bezier_path(0, 0, kMiniatureWidth, kMiniatureHeight, kPaperRadius))
    canvas.fill(*paper, template_card_colours(id).paper);
  StrokeParams outline;
  outline.width = kMiniatureOutlineWidth;
  outline.join = LineJoin::Miter;
  // A stroke is centred on its path, so moving the path in by 0.4 keeps the 0.8 line within the
  // panel. The layout's minimum side of 2 still leaves 1.2 here.
  const double half = kMiniatureOutlineWidth / 2.0;
  for (const MiniaturePanel& p : card.panels) {
    PathBuilder body;
    body.add_rect(p.rect.x0 + dx, p.rect.y0 + dy, p.rect.width(), p.rect.height());
    if (auto path = body.finish()) canvas.fill(*path, p.fill);
    // The outline lies inside the panel's rectangle.
    PathBuilder edge;
    edge.add_rect(p.rect.x0 + dx + half, p.rect.y0 + dy + half, p.rect.width() - 2 * half,
                  p.rect.height() - 2 * half);
    if (auto path = edge.finish()) canvas.stroke(*path, kMiniatureOutline, outline);
  }
  RgbaBitmap out;
  out.width = static_cast<std::uint32_t>(pixmap->width());
  out.height = static_cast<std::uint32_t>(pixmap->height());
  try {
    out.pixels = pixmap_to_rgba(*pixmap);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return out;
}

TextureHandle template_miniature(TemplateMiniatureCache& cache, std::uint8_t id, float scale,
                                 MiniatureBudget& budget, const TextureMaker& make_texture) {
  // Cached textures were made for the old scale, so they are dropped before the lookup.
  if (cache.scale != scale) {
    cache.textures.clear();
    cache.scale = scale;
  }
  if (auto it = cache.textures.find(id); it != cache.textures.end()) return it->second;
  if (budget.left <= 0) {
    budget.deferred = true;
    return nullptr;
  }
  // Spent before rendering, so failures count too and repeated attempts stay within the frame's
  // limit.
  --budget.left;
  auto bitmap = render_template_miniature(id, scale);
  TextureHandle texture = bitmap ? make_texture(*bitmap) : nullptr;
  if (texture) cache.textures.emplace(id, texture);
  return texture;
}

}  // namespace vantrel
