// The application's calls into the document core. Pieces of the core that are
// not in the tree yet are stood in for by plain placeholders marked as such.
#include "app/bridge/core_bridge.h"

#include <cairo.h>

#include <cmath>
#include <fstream>

#include "model/color.h"
#include "model/sample_project.h"
#include "templates/page_template.h"
#include "templates/template_page.h"
#include "render/text/font_set.h"
#include "util/numeric.h"

namespace vantrel::bridge {

// ---- Fonts ------------------------------------------------------------------
// The renderer's font set; absent only when an embedded face failed to parse.
struct FontHolder {
  std::optional<FontSet> set;
};

Fonts load_fonts() {
  auto holder = std::make_shared<FontHolder>();
  Result<FontSet> loaded = load_font_set();
  if (loaded.ok()) holder->set = std::move(loaded.value());
  return holder;
}

// The set's faces are shared read-only; each thread draws through FreeType faces of its own.
Fonts clone_for_thread(const Fonts& fonts) {
  if (!fonts) return load_fonts();
  auto holder = std::make_shared<FontHolder>();
  if (fonts->set) holder->set = fonts->set->clone();
  return holder;
}

// ---- Document -----------------------------------------------------------------
ComicProject sample_project() { return create_sample_project(); }

ComicPage template_page(std::uint8_t template_id, std::size_t page_number) {
  return build_template_page(PageTemplate::from_id(template_id).value_or(PageTemplate{}), page_number);
}

std::string template_name(std::uint8_t template_id) {
  return std::string(PageTemplate::name(PageTemplate::from_id(template_id).value_or(PageTemplate{})));
}

Result<OpenedProject> open_project_file(const std::filesystem::path& path) { return open_project(path); }

Status save_project_file(const ComicProject& project, const std::filesystem::path& target) {
  return save_project(project, target);
}

// ---- Rendering ----------------------------------------------------------------
namespace {

void set_source(cairo_t* cr, const std::string& hex) {
  Rgba8 v = parse_hex_color(hex);
  cairo_set_source_rgba(cr, v.r / 255.0, v.g / 255.0, v.b / 255.0, v.a / 255.0);
}

}  // namespace

// Placeholder page picture: paper and element boxes.
std::optional<RgbaBitmap> render_page_picture(const ComicPage& page, std::uint32_t dpi, const Fonts&) {
  float s = static_cast<float>(dpi) / 72.0f;
  auto w = std::max<std::uint32_t>(24, round_sat<std::uint32_t>(static_cast<float>(page.width) * s));
  auto h = std::max<std::uint32_t>(24, round_sat<std::uint32_t>(static_cast<float>(page.height) * s));
  if (!image_size_allowed(w, h)) return std::nullopt;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_t* cr = cairo_create(surface);
  set_source(cr, page.backgroundHex);
  cairo_paint(cr);
  cairo_scale(cr, s, s);
  for (const auto& e : page.elements) {
    if (!std::isfinite(e.frame.origin.x) || !std::isfinite(e.frame.origin.y) || !std::isfinite(e.frame.size.width) ||
        !std::isfinite(e.frame.size.height))
      continue;
    cairo_rectangle(cr, e.frame.origin.x, e.frame.origin.y, e.frame.size.width, e.frame.size.height);
    set_source(cr, e.fillHex);
    cairo_fill_preserve(cr);
    set_source(cr, e.strokeHex);
    cairo_set_line_width(cr, std::isfinite(e.strokeWidth) ? nclamp(e.strokeWidth, 0.0, 40.0) : 0.0);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  RgbaBitmap out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (std::uint32_t y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    std::uint8_t* dst = out.row(y);
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint32_t p = src[x];
      std::uint8_t a = static_cast<std::uint8_t>(p >> 24);
      auto un = [a](std::uint32_t c) {
        return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      dst[4 * x + 0] = un((p >> 16) & 0xFF);
      dst[4 * x + 1] = un((p >> 8) & 0xFF);
      dst[4 * x + 2] = un(p & 0xFF);
      dst[4 * x + 3] = a;
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

// ---- Export -------------------------------------------------------------------
// Placeholder exporter: PNG pages through cairo, named "{stem}-page-{n}.png" for several pages.
Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings, const Fonts& fonts,
                                     bool) {
  ExportOutcome outcome;
  outcome.dpi = settings.dpi;
  outcome.pages = std::max<std::size_t>(1, project.pages.size());
  for (std::size_t i = 0; i < project.pages.size(); ++i) {
    std::filesystem::path path = settings.output_path;
    if (project.pages.size() > 1) {
      path = settings.output_path.parent_path() /
             (settings.output_path.stem().string() + "-page-" + std::to_string(i + 1) + ".png");
    }
    auto picture = render_page_picture(project.pages[i], settings.dpi, fonts);
    if (!picture) return make_error("Pixmap alloc failed");
    Status written = write_rgba_png(path, picture->width, picture->height, picture->pixels);
    if (!written.ok()) return make_error(written.error());
    outcome.files.push_back(path);
  }
  return outcome;
}

Status write_rgba_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint8_t>& rgba) {
  if (!image_size_allowed(width, height) || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return make_error("Invalid image size");
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return make_error("Pixmap alloc failed");
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (std::uint32_t y = 0; y < height; ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t a = src[4 * x + 3];
      auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      dst[x] = (a << 24) | (pm(src[4 * x]) << 16) | (pm(src[4 * x + 1]) << 8) | pm(src[4 * x + 2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) return make_error("Failed to write " + path.string());
  return {};
}

Result<ExportOutcome> export_with_fonts(const ComicProject& project, const ExportSettings& settings) {
  return export_project(project, settings, load_fonts(), false);
}

}  // namespace vantrel::bridge
