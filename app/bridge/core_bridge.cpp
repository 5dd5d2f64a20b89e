// The application's calls into the document core.
#include "app/bridge/core_bridge.h"

#include <cairo.h>

#include <new>

#include "export/export_project.h"
#include "image/photo_cache.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"
#include "render/text/font_set.h"
#include "templates/page_template.h"
#include "templates/template_page.h"
#include "util/parallel_for.h"

namespace vantrel::bridge {

// ---- Fonts ------------------------------------------------------------------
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

Result<OpenedProject> open_project_file(const std::filesystem::path& path, SavedArchives* archives,
                                        unsigned max_threads) {
  ProjectReadLimits limits;
  limits.max_threads = max_threads;
  Result<OpenedProject> opened = open_project(path, limits);
  if (opened && archives) archives->remember(opened->archive);
  return opened;
}

Status save_project_file(const ComicProject& project, const std::filesystem::path& target, SavedArchives* archives) {
  if (!archives) return save_project(project, target);
  auto written = save_project_reusing(project, target, archives->records());
  if (!written) return make_error(written.error());
  archives->remember(std::move(*written));
  return {};
}

// ---- Rendering ----------------------------------------------------------------
void decode_page_photos(const ComicPage& page, std::uint32_t target) {
  std::vector<const ImageData*> photos;
  for (const ComicElement& element : page.elements)
    if (element.imageData) photos.push_back(&*element.imageData);
  // The canvas draws the reduced copies: those are made, side by side.
  parallel_for_each_index(photos.size(), [&](std::size_t i) { (void)shared_photo_cache().reduced(*photos[i], target, target); });
}

std::optional<RgbaBitmap> render_page_picture(const ComicPage& page, std::uint32_t dpi, const Fonts& fonts) {
  if (!fonts || !fonts->set) return std::nullopt;
  try {
    Result<Pixmap> pixmap = render_page(page, dpi, *fonts->set, false);
    if (!pixmap.ok()) return std::nullopt;
    RgbaBitmap out;
    out.width = static_cast<std::uint32_t>(pixmap->width());
    out.height = static_cast<std::uint32_t>(pixmap->height());
    out.pixels = pixmap_to_rgba(*pixmap);
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// ---- Export -------------------------------------------------------------------
Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings, const Fonts& fonts,
                                     bool transparent, std::optional<ExportPageFailure>* page_failure) {
  if (page_failure) page_failure->reset();
  if (!fonts || !fonts->set) return make_error("the fonts could not be loaded");
  return vantrel::export_project(project, settings, *fonts->set, transparent, 0, page_failure);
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
  return vantrel::export_with_fonts(project, settings);
}

}  // namespace vantrel::bridge
