// The application's calls into the document core. Pieces of the core that are
// not in the tree yet are stood in for by plain placeholders marked as such.
#include "app/bridge/core_bridge.h"

#include <cairo.h>

#include <cmath>
#include <fstream>

#include "model/color.h"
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
namespace {

ComicElement make_element(ElementKind kind, double x, double y, double w, double h, const char* fill) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = kind;
  e.frame = {{x, y}, {w, h}};
  e.fillHex = fill;
  if (kind == ElementKind::Balloon || kind == ElementKind::Caption || kind == ElementKind::Lettering)
    e.artwork = ComicArtwork{};
  return e;
}

}  // namespace

// Placeholder for the sample project: the sample page's layout without photos.
ComicProject sample_project() {
  ComicProject p;
  p.id = Uuid::random_v4();
  p.title = "Rooftop Express";
  p.createdAt = p.modifiedAt = UtcTimestamp::now();
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "Rooftop Express";
  page.width = 792;
  page.height = 612;
  page.backgroundHex = "#FFFDF5";
  page.elements = {
      make_element(ElementKind::Panel, 28, 86, 468, 256, "#E9EEF5"),
      make_element(ElementKind::Panel, 508, 86, 256, 256, "#DDE7F5"),
      make_element(ElementKind::Panel, 28, 354, 468, 230, "#F0E7DC"),
      make_element(ElementKind::Panel, 508, 354, 256, 230, "#E5E7EB"),
      make_element(ElementKind::Lettering, 36, 14, 420, 62, "#FFE064"),
      make_element(ElementKind::Caption, 508, 22, 256, 46, "#D62828"),
      make_element(ElementKind::Balloon, 48, 102, 160, 66, "#FFFFFF"),
      make_element(ElementKind::Lettering, 340, 266, 148, 68, "#FFE064"),
      make_element(ElementKind::Caption, 42, 368, 204, 44, "#147A64"),
      make_element(ElementKind::Balloon, 560, 366, 152, 68, "#FFFFFF"),
  };
  p.pages.push_back(std::move(page));
  return p;
}

// Placeholder for the template pages: a portrait page with a 2 x 2 grid.
ComicPage template_page(std::uint8_t template_id, std::size_t page_number) {
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "Page " + std::to_string(page_number);
  page.width = 612;
  page.height = 792;
  page.backgroundHex = "#FFFDF9";
  if (template_id != 0) {
    for (int i = 0; i < 4; ++i)
      page.elements.push_back(
          make_element(ElementKind::Panel, 24 + (i % 2) * 288, 24 + (i / 2) * 378, 276, 366, "#F3F4F6"));
  }
  return page;
}

const char* template_name(std::uint8_t template_id) { return template_id == 0 ? "Blank Page" : "Template"; }

Result<ComicProject> open_project_file(const std::filesystem::path& path) {
  return make_error("cannot open " + path.string() + ": the project reader is not available");
}

// Placeholder writer: marks the target so the recovery logic can be exercised.
Status save_project_file(const ComicProject& project, const std::filesystem::path& target) {
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return make_error("Failed to create file");
  out << project.title;
  return out ? Status{} : Status(make_error("Failed to write file"));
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
