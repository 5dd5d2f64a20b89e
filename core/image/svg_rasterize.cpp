#include "image/svg_rasterize.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vantrel {
namespace {

constexpr double kSvgDpi = 96.0;
constexpr double kDefaultDocSide = 100.0;
constexpr std::uint32_t kMinTargetSide = kMinSvgBoxSide;
// cairo refuses image surfaces wider or taller than this.
constexpr std::uint64_t kMaxSurfaceSide = 32767;
// Text is hidden through a user-origin stylesheet: the renderer has no fonts to draw it
// with. librsvg lets a document's own !important rules win over it, so several
// independent properties hide the text; a document must override every one of them.
constexpr char kHideTextCss[] =
    "text, tspan, textPath, tref { display: none !important; visibility: hidden !important;"
    " opacity: 0 !important; fill: none !important; stroke: none !important; font-size: 0 !important; }";

struct RsvgHandleOwner {
  RsvgHandle* h = nullptr;
  ~RsvgHandleOwner() {
    if (h) g_object_unref(h);
  }
};

// An absolute length in pixels at 96 DPI; NaN for percentages (which mean
// "no size of its own") and for lengths that are not finite.
double length_in_pixels(const RsvgLength& len) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  double px = 0.0;
  switch (len.unit) {
    case RSVG_UNIT_PX: px = len.length; break;
    case RSVG_UNIT_IN: px = len.length * kSvgDpi; break;
    case RSVG_UNIT_CM: px = len.length * kSvgDpi / 2.54; break;
    case RSVG_UNIT_MM: px = len.length * kSvgDpi / 25.4; break;
    case RSVG_UNIT_PT: px = len.length * kSvgDpi / 72.0; break;
    case RSVG_UNIT_PC: px = len.length * kSvgDpi / 6.0; break;
    case RSVG_UNIT_EM: px = len.length * 12.0; break;  // librsvg's default font size
    case RSVG_UNIT_EX: px = len.length * 6.0; break;
    default: return kNone;
  }
  return std::isfinite(px) ? px : kNone;
}

struct DocSize {
  double width = kDefaultDocSide;
  double height = kDefaultDocSide;
};

// Width and height when given in absolute units; a missing side follows the
// viewBox's aspect ratio; with neither, the viewBox size; with nothing, 100 x 100.
DocSize document_size(RsvgHandle* handle) {
  gboolean has_w = FALSE, has_h = FALSE, has_vb = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle vb{};
  rsvg_handle_get_intrinsic_dimensions(handle, &has_w, &w, &has_h, &h, &has_vb, &vb);
  const double pw = has_w ? length_in_pixels(w) : std::numeric_limits<double>::quiet_NaN();
  const double ph = has_h ? length_in_pixels(h) : std::numeric_limits<double>::quiet_NaN();
  const bool known_w = !std::isnan(pw), known_h = !std::isnan(ph);
  const bool vb_ok = has_vb && std::isfinite(vb.width) && std::isfinite(vb.height) && vb.width > 0 && vb.height > 0;
  DocSize size;
  if (known_w && known_h) {
    size = {pw, ph};
  } else if (vb_ok) {
    if (known_w) size = {pw, pw * vb.height / vb.width};
    else if (known_h) size = {ph * vb.width / vb.height, ph};
    else size = {vb.width, vb.height};
  } else {
    if (known_w) size.width = pw;
    if (known_h) size.height = ph;
  }
  return size;
}

std::uint64_t rounded_side(double v) {
  const double r = std::round(v);  // half away from zero
  if (!(r >= 1.0)) return 1;
  if (r >= 1e18) return static_cast<std::uint64_t>(1e18);
  return static_cast<std::uint64_t>(r);
}

}  // namespace

SvgPixelSize svg_pixel_size(double doc_width, double doc_height, std::uint32_t target_width,
                            std::uint32_t target_height) {
  const double box_w = static_cast<double>(target_width < kMinTargetSide ? kMinTargetSide : target_width);
  const double box_h = static_cast<double>(target_height < kMinTargetSide ? kMinTargetSide : target_height);
  const double scale = std::fmin(box_w / std::fmax(doc_width, 1.0), box_h / std::fmax(doc_height, 1.0));
  return {rounded_side(doc_width * scale), rounded_side(doc_height * scale), scale};
}

std::optional<RgbaBitmap> rasterize_svg(std::span<const std::uint8_t> bytes, std::uint32_t target_width,
                                        std::uint32_t target_height) {
  GError* error = nullptr;
  RsvgHandleOwner handle;
  // From memory with no base file: librsvg then resolves no relative or file references.
  handle.h = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
  if (!handle.h) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  rsvg_handle_set_dpi(handle.h, kSvgDpi);
  if (!rsvg_handle_set_stylesheet(handle.h, reinterpret_cast<const guint8*>(kHideTextCss),
                                  std::strlen(kHideTextCss), &error)) {
    if (error) g_error_free(error);
    return std::nullopt;
  }

  const DocSize doc = document_size(handle.h);
  const SvgPixelSize px = svg_pixel_size(doc.width, doc.height, target_width, target_height);
  if (px.width > kMaxSurfaceSide || px.height > kMaxSurfaceSide) return std::nullopt;
  auto bitmap = allocate_rgba_bitmap(px.width, px.height);
  if (!bitmap) return std::nullopt;

  const int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, px.scale, px.scale);
  const RsvgRectangle viewport{0.0, 0.0, doc.width, doc.height};
  // A render error (say, an element nested too deep) leaves what was drawn so far.
  if (!rsvg_handle_render_document(handle.h, cr, &viewport, &error) && error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  // Premultiplied native-endian ARGB to straight RGBA, exactly floor(min(c / (a / 255), 255)).
  const unsigned char* src = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint8_t* out = bitmap->row(static_cast<std::uint32_t>(y));
    for (int x = 0; x < w; ++x, out += 4) {
      const std::uint32_t p = in[x];
      const StraightPixel sp = straight_from_premultiplied((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
      out[0] = sp.r;
      out[1] = sp.g;
      out[2] = sp.b;
      out[3] = sp.a;
    }
  }
  cairo_surface_destroy(surface);
  return bitmap;
}

}  // namespace vantrel
