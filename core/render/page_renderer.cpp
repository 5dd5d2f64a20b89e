/*
 * Renders whole pages, thumbnails, bare backgrounds and single elements to pixels. A page render
 * settles the pixel size, obtains a cleared pixmap, paints the background unless transparency is
 * wanted, then walks the elements in list order, drawing the bridges filed under an element just
 * before it. The page and thumbnail entry points differ in how they choose the scale and meet in
 * render_page_at_scale, which turns running out of memory into an error. Photos are shared through
 * a cache and pinned while a page or preview is drawn.
 */
#include "render/page_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>

#include "image/photo_cache.h"
#include "model/color.h"
#include "render/element_renderer.h"
#include "render/geometry/balloon_bridges.h"
#include "render/paint/canvas.h"
#include "render/paint/page_background.h"
#include "render/paint/paint.h"
#include "render/paint/path.h"
#include "util/numeric.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kMinPageSide = 24;
constexpr float kMinThumbnailDpi = 12.0f;
// A chosen bound: past it the 12-dpi floor would make a huge raster for a thumbnail.
constexpr std::uint32_t kMaxThumbnailSide = 2048;
constexpr float kMinPreviewZoom = 0.4f, kMaxPreviewZoom = 2.5f;
constexpr std::uint32_t kMinPreviewSide = 16;
constexpr float kPointsPerInch = 72.0f;

std::uint32_t at_least(std::uint32_t v, std::uint32_t minimum) { return v < minimum ? minimum : v; }

// Preview sides are summed from margins and content; a sum that wrapped round would give a small
// pixmap, while one held at the maximum is refused by make_pixmap.
std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t sum = std::uint64_t{a} + b;
  return sum > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(sum);
}

Result<Pixmap> make_pixmap(std::uint32_t width, std::uint32_t height) {
  constexpr std::uint32_t kLargestSide = 32767;  // the rasterizer's own limit; Pixmap checks the rest
  // Checked before the casts below, since a value past the range of int would not survive them.
  if (width > kLargestSide || height > kLargestSide) return make_error("Pixmap alloc failed");
  return Pixmap::create(static_cast<int>(width), static_cast<int>(height));
}

// Strokes the same curve twice: first widened by the outline on both sides, then at the band's own
// width on top. A band 6 wide with an outline of 1 is stroked at 8 and then at 6, which leaves 1
// point of outline showing along either side. All lengths are page points; the canvas transform
// set by the caller scales them.
void draw_bridge(Canvas& canvas, const BalloonBridge& bridge) {
  PathBuilder builder;
  builder.move_to(static_cast<float>(bridge.start.x), static_cast<float>(bridge.start.y));
  builder.quad_to(static_cast<float>(bridge.control.x), static_cast<float>(bridge.control.y),
                  static_cast<float>(bridge.end.x), static_cast<float>(bridge.end.y));
  auto path = builder.finish();
  if (!path) return;
  const std::uint8_t alpha = alpha_at_opacity(255, nclamp(bridge.opacity, 0.0, 1.0));
  StrokeParams params;
  params.cap = LineCap::Round;
  params.join = LineJoin::Miter;
  params.miter_limit = 4.0;
  // The colour texts' own alpha bytes are not used.
  if (bridge.stroke_width > 0.0) {
    const Rgba8 stroke = parse_hex_color(bridge.stroke_hex);
    params.width = static_cast<float>(bridge.width + 2.0 * bridge.stroke_width);
    canvas.stroke(*path, Rgba8{stroke.r, stroke.g, stroke.b, alpha}, params);
  }
  const Rgba8 fill = parse_hex_color(bridge.fill_hex);
  params.width = static_cast<float>(bridge.width);
  canvas.stroke(*path, Rgba8{fill.r, fill.g, fill.b, alpha}, params);
}

// Copying the pixels out needs another large buffer, and this happens after render_page_at_scale
// has returned, beyond the reach of its handler; hence a handler here.
std::optional<RgbaBitmap> to_bitmap(const Pixmap& pixmap) {
  try {
    RgbaBitmap bitmap;
    bitmap.width = static_cast<std::uint32_t>(pixmap.width());
    bitmap.height = static_cast<std::uint32_t>(pixmap.height());
    bitmap.pixels = pixmap_to_rgba(pixmap);
    return bitmap;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

// A page of 612 by 792 points at 150 dpi (scale 2.0833) gives 1275 by 1650 pixels. Sides are
// rounded and floored separately, so a very narrow page does not keep its proportions.
PagePixelSize page_pixel_size(const ComicPage& page, float scale) {
  const float w = static_cast<float>(page.width) * scale;
  const float h = static_cast<float>(page.height) * scale;
  return {at_least(round_sat<std::uint32_t>(w), kMinPageSide), at_least(round_sat<std::uint32_t>(h), kMinPageSide)};
}

// The result points into the pixmap's own memory: use it while the pixmap lives and before drawing
// on it again.
PremultipliedPixels pixmap_pixels(const Pixmap& pixmap) {
  pixmap.flush();
  return PremultipliedPixels{pixmap.data(), static_cast<std::uint32_t>(pixmap.width()),
                             static_cast<std::uint32_t>(pixmap.height()), static_cast<std::size_t>(pixmap.stride())};
}

std::vector<std::uint8_t> pixmap_to_rgba(const Pixmap& pixmap) { return premultiplied_to_rgba(pixmap_pixels(pixmap)); }
std::vector<std::uint8_t> pixmap_to_rgb(const Pixmap& pixmap) { return premultiplied_to_rgb(pixmap_pixels(pixmap)); }

namespace {
// Declared ahead of its definition for render_page below; the default for `detail` belongs here
// and must not be repeated at the definition.
Result<Pixmap> render_page_at_scale(const ComicPage& page, float s, const FontSet& fonts, bool transparent,
                                    PhotoCache* photos, std::optional<Pixmap>& reuse, unsigned helper_threads,
                                    PhotoDetail detail = PhotoDetail::Full);

// Every core but the calling thread's, or fewer when asked.
unsigned helpers_at_most(unsigned asked) {
  // hardware_concurrency may return 0 when the count is unknown; taking at least 1 keeps cores - 1
  // from wrapping round to a huge number. On 8 cores a request for 100 gives 7.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(asked, cores - 1);
}
}  // namespace

Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent) {
  return render_page(page, dpi, fonts, transparent, &shared_photo_cache());
}

Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent,
                           PhotoCache* photos) {
  std::optional<Pixmap> none;
  return render_page(page, dpi, fonts, transparent, photos, none);
}

Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent,
                           PhotoCache* photos, std::optional<Pixmap>& reuse, unsigned helper_threads) {
  return render_page_at_scale(page, static_cast<float>(dpi) / kPointsPerInch, fonts, transparent, photos, reuse,
                              helpers_at_most(helper_threads));
}

namespace {

Result<Pixmap> render_page_unchecked(const ComicPage& page, float s, const FontSet& fonts, bool transparent,
                                     PhotoCache* photos, std::optional<Pixmap>& reuse, unsigned helper_threads,
                                     PhotoDetail detail) {
  const PagePixelSize size = page_pixel_size(page, s);
  Result<Pixmap> pixmap = make_error("Pixmap alloc failed");
  // A pixmap handed in is taken over when its size matches exactly; otherwise a new one is made.
  if (reuse && reuse->width() == static_cast<int>(size.width) && reuse->height() == static_cast<int>(size.height)) {
    pixmap = std::move(*reuse);
    // Needed above all for a transparent page, where no background covers what the last render
    // left behind.
    pixmap->fill_premul(Rgba8{0, 0, 0, 0});  // as a new pixmap starts
  } else {
    pixmap = make_pixmap(size.width, size.height);
  }
  // `reuse` ends up empty whether its pixmap was taken or did not fit, so a caller who wants to
  // reuse again must put the returned pixmap back.
  reuse.reset();
  if (!pixmap) return make_error("Pixmap alloc failed");
  if (!transparent) render_page_background(*pixmap, page, s);

  const BridgeMap bridges = balloon_bridges(page);
  const Transform base = Transform::scale(s);
  // The page's photos stay in the cache until the page is drawn: a page of more photos than the
  // cache holds keeps those it found rather than evicting them for the ones after.
  std::optional<PhotoPins> pins;
  if (photos) pins.emplace(*photos);
  for (const ComicElement& element : page.elements) {
    if (auto it = bridges.find(element.id); it != bridges.end()) {
      // This canvas lives just for the bridges and is gone before render_element draws on the same
      // pixmap.
      Canvas canvas(*pixmap);
      canvas.set_transform(base);
      for (const BalloonBridge& bridge : it->second) draw_bridge(canvas, bridge);
    }
    render_element(*pixmap, element, base, s, fonts, pins ? &*pins : nullptr, helper_threads, detail);
  }
  return pixmap;
}

Result<Pixmap> render_page_at_scale(const ComicPage& page, float s, const FontSet& fonts, bool transparent,
                                    PhotoCache* photos, std::optional<Pixmap>& reuse, unsigned helper_threads,
                                    PhotoDetail detail) {
  try {
    return render_page_unchecked(page, s, fonts, transparent, photos, reuse, helper_threads, detail);
  } catch (const std::bad_alloc&) {
    // A page too large for the memory at hand, found while drawing rather than at allocation.
    return make_error("Pixmap alloc failed");
  }
}

}  // namespace

std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side_pixels,
                                           const FontSet& fonts) {
  return render_thumbnail(page, longer_side_pixels, fonts, PhotoDetail::Full);
}

std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side_pixels,
                                           const FontSet& fonts, PhotoDetail detail) {
  const float width = static_cast<float>(page.width);
  const float height = static_cast<float>(page.height);
  const float longer = nmaxf(nmaxf(width, height), 1.0f);
  // For 200 pixels on a page 792 points long this gives 18.18, rounded to 18 dpi and thus 198
  // pixels: the longer side comes close to the request but need not equal it.
  const float fitting_dpi = std::round(static_cast<float>(longer_side_pixels) / longer * kPointsPerInch);
  // The floor can make a thumbnail larger than asked: 100 pixels for that same page would be 9
  // dpi, but 12 dpi gives 132.
  const float dpi = nmaxf(fitting_dpi, kMinThumbnailDpi);
  float s = static_cast<float>(sat_cast<std::uint32_t>(dpi)) / kPointsPerInch;
  const PagePixelSize size = page_pixel_size(page, s);
  // Applies where the floor raised the dpi. A page 20000 points long asked for at 200 pixels would
  // come out at 3333 with the floor; the scale becomes 0.01 instead and the side 200.
  if (fitting_dpi < kMinThumbnailDpi && (size.width > kMaxThumbnailSide || size.height > kMaxThumbnailSide)) {
    // A page of absurd size: fit it to the box asked for rather than keep the dpi floor.
    s = static_cast<float>(longer_side_pixels) / longer;
    // A request for 0 pixels or an infinite page side gives a scale of 0, which has nothing to
    // draw.
    if (!std::isfinite(s) || !(s > 0.0f)) return std::nullopt;
  }
  std::optional<Pixmap> none;
  auto pixmap =
      render_page_at_scale(page, s, fonts, false, &shared_photo_cache(), none, helpers_at_most(kEveryCore), detail);
  if (!pixmap) return std::nullopt;
  return to_bitmap(*pixmap);
}

std::optional<RgbaBitmap> render_background_only(const ComicPage& page, std::uint32_t dpi) {
  const float s = static_cast<float>(dpi) / kPointsPerInch;
  const PagePixelSize size = page_pixel_size(page, s);
  auto pixmap = make_pixmap(size.width, size.height);
  if (!pixmap) return std::nullopt;
  render_page_background(*pixmap, page, s);
  return to_bitmap(*pixmap);
}

std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, const FontSet& fonts, float zoom,
                                                 float pad) {
  return render_element_preview(element, fonts, zoom, pad, PhotoDetail::Full);
}

std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, const FontSet& fonts, float zoom,
                                                 float pad, PhotoDetail detail) {
  // The clamped zoom is used for the margin, the size and the drawing alike, so that they agree. A
  // 100 by 50 frame at zoom 1.5 with a pad of 4 has margins of 6 and gives 162 by 87 pixels.
  const float z = static_cast<float>(nclamp(zoom, kMinPreviewZoom, kMaxPreviewZoom));
  const std::uint32_t margin = sat_cast<std::uint32_t>(std::ceil(pad * z));
  const std::uint32_t inner_w = round_sat<std::uint32_t>(static_cast<float>(element.frame.size.width) * z);
  const std::uint32_t inner_h = round_sat<std::uint32_t>(static_cast<float>(element.frame.size.height) * z);
  const std::uint32_t width = at_least(saturating_add(saturating_add(margin, margin), inner_w), kMinPreviewSide);
  const std::uint32_t height = at_least(saturating_add(saturating_add(margin, margin), inner_h), kMinPreviewSide);
  auto pixmap = make_pixmap(width, height);
  if (!pixmap) return std::nullopt;
  ComicElement moved = element;
  // The pad is in page points and is scaled along with the element, which puts the frame's corner
  // at the margin. Tail tips are relative to the frame and move with it; whatever reaches past the
  // margin is cut off at the pixmap's edge.
  moved.frame.origin = CanvasPoint{pad, pad};
  PhotoPins pins(shared_photo_cache());
  render_element(*pixmap, moved, Transform::scale(z), z, fonts, &pins, helpers_at_most(kEveryCore), detail);
  return to_bitmap(*pixmap);
}

}  // namespace vantrel
