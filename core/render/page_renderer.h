// The page renderer: a whole ComicPage at a resolution onto a new pixmap (paper, then every element
// in stacking order with the connector bands of linked balloons), and the interface's wrappers that
// return straight-alpha bitmaps: page thumbnails, the paper alone, and single-element previews.
// Every function is pure with respect to its inputs and may run on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image/rgba_bitmap.h"
#include "model/records.h"
#include "render/element_renderer.h"
#include "render/paint/pixmap.h"
#include "render/pixel_conversion.h"
#include "render/text/font_set.h"
#include "util/result.h"

namespace vantrel {

class PhotoCache;

// Pixel size of a page at `scale` pixels per point: round(W x s) by round(H x s) in 32-bit floats,
// saturated to 32-bit unsigned (negative or NaN gives 0), each raised to at least 24.
struct PagePixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PagePixelSize&) const = default;
};
PagePixelSize page_pixel_size(const ComicPage& page, float scale);

// Renders the page at `dpi` (scale dpi / 72). Unless `transparent`, the paper is painted first;
// with it, pixels that no element paints stay (0, 0, 0, 0). Fails only with "Pixmap alloc failed"
// when the pixmap cannot be had (a side beyond 32767 pixels, more than 2^31 - 1 bytes, or no memory).
// Photos go through the process-wide photo cache; the second form takes the caller's cache
// (nullptr: decode every photo anew). The results are the same. The page's photos stay pinned in
// the cache while it is drawn.
Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent);
Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent,
                           PhotoCache* photos);
// The same drawing into `reuse` when it holds a pixmap of the page's pixel size (cleared first, so
// the pixels are those of a new one), saving a page-sized allocation per page; `reuse` is always
// left empty. Up to `helper_threads` threads besides the calling one may help with large lettering
// (the other forms use every core); the pixels are the same with any number.
inline constexpr unsigned kEveryCore = ~0u;
Result<Pixmap> render_page(const ComicPage& page, std::uint32_t dpi, const FontSet& fonts, bool transparent,
                           PhotoCache* photos, std::optional<Pixmap>& reuse, unsigned helper_threads = kEveryCore);

// The page with its longer side near `longer_side_pixels` (rendered at a whole DPI of at least 12, so
// the size may differ slightly). A page whose 12-DPI raster would pass 2048 pixels a side is fitted
// to the box instead, so no thumbnail raster is larger than that. None when the page cannot be rendered.
std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side_pixels,
                                           const FontSet& fonts);
// The same with photos drawn at that detail (the interface's thumbnails take reduced copies).
std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side_pixels,
                                           const FontSet& fonts, PhotoDetail detail);
// Only the paper (colour, gradient, texture) at `dpi`; none when the pixmap cannot be had.
std::optional<RgbaBitmap> render_background_only(const ComicPage& page, std::uint32_t dpi);
// One element alone on a transparent raster at `zoom` (clamped to 0.4..2.5) with `pad` page points
// of margin on every side; at least 16 x 16 pixels. None when the pixmap cannot be had.
std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, const FontSet& fonts, float zoom,
                                                 float pad);
std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, const FontSet& fonts, float zoom,
                                                 float pad, PhotoDetail detail);

// Straight RGBA (4 bytes a pixel) and RGB (3 bytes) of a pixmap, rows top to bottom, by the
// truncating rules of pixel_conversion.h. Throw std::bad_alloc when the buffer cannot be had.
std::vector<std::uint8_t> pixmap_to_rgba(const Pixmap& pixmap);
std::vector<std::uint8_t> pixmap_to_rgb(const Pixmap& pixmap);

// A read-only view of the pixmap's pixels (flushed first).
PremultipliedPixels pixmap_pixels(const Pixmap& pixmap);

}  // namespace vantrel
