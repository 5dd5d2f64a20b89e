// The template cards' page miniatures, rasterised by the core's painter and
// cached as textures. Each frame makes at most a few new ones, so opening the
// chooser never renders all 84 at once; a card without its texture yet shows
// the bare paper until a later frame fills it in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "app/state/texture.h"
#include "image/rgba_bitmap.h"

namespace vantrel {

// The miniature of a template (paper with its panels, outlined) at `scale`
// pixels per point: 94 x 122 points, transparent outside the paper's rounded
// corners. None when the raster cannot be had.
std::optional<RgbaBitmap> render_template_miniature(std::uint8_t id, float scale);

// A chosen bound on the miniatures made in one frame (a few milliseconds of work).
inline constexpr int kMiniaturesPerFrame = 8;

// The textures by template id, all made at one scale; a new scale starts afresh.
struct TemplateMiniatureCache {
  float scale = 0.0f;
  std::map<std::uint8_t, TextureHandle> textures;
};

// The budget of one frame: count down as miniatures are made.
struct MiniatureBudget {
  int left = kMiniaturesPerFrame;
  bool deferred = false;  // a miniature was left for a later frame: draw one soon
};

// The cached texture of the template at `scale`; when there is none and the
// frame's budget allows, renders and stores it first. Null while it waits for
// a later frame (or when rendering failed; it is then tried again).
TextureHandle template_miniature(TemplateMiniatureCache& cache, std::uint8_t id, float scale,
                                 MiniatureBudget& budget, const TextureMaker& make_texture);

}  // namespace vantrel
