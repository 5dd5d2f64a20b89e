// The document-core calls the application makes (sample project, project file,
// templates, fonts, page rendering, export), gathered behind small functions so
// the shell depends on one narrow surface of the core.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/state/saved_archives.h"
#include "export/export_types.h"
#include "image/rgba_bitmap.h"
#include "model/records.h"
#include "project/project_file.h"
#include "render/text/font_set.h"
#include "util/result.h"

namespace vantrel::bridge {

// The renderer's font set, absent only when an embedded face failed to parse.
// A holder serves one thread; `clone_for_thread` gives a job a set of its own
// that shares the loaded font bytes (each thread reads through faces of its own).
struct FontHolder {
  std::optional<FontSet> set;
};
using Fonts = std::shared_ptr<FontHolder>;

Fonts load_fonts();
Fonts clone_for_thread(const Fonts& fonts);

ComicProject sample_project();
ComicPage template_page(std::uint8_t template_id, std::size_t page_number);
std::string template_name(std::uint8_t template_id);

// With `archives`, an opened archive's record is kept there, and a save copies the photos unchanged
// since one of its records instead of deflating them again, then keeps the record of its own file.
// `max_threads` bounds the threads reading an archive's photos (0: one per core).
Result<OpenedProject> open_project_file(const std::filesystem::path& path, SavedArchives* archives = nullptr,
                                        unsigned max_threads = 0);
Status save_project_file(const ComicProject& project, const std::filesystem::path& target,
                         SavedArchives* archives = nullptr);

// Makes the reduced copies of the page's photos in the shared photo cache, several at once, so
// that the canvas finds them ready (start-up: the first page's photos).
void decode_page_photos(const ComicPage& page, std::uint32_t target);

// The whole page as one straight-alpha picture at `dpi`; none when it cannot be made.
std::optional<RgbaBitmap> render_page_picture(const ComicPage& page, std::uint32_t dpi, const Fonts& fonts);

// `page_failure`: where a numbered-page PNG or JPEG export stopped (see the core's export_project).
Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings, const Fonts& fonts,
                                     bool transparent, std::optional<ExportPageFailure>* page_failure = nullptr);
// Exports with freshly loaded fonts on the calling thread (the tour's export).
Result<ExportOutcome> export_with_fonts(const ComicProject& project, const ExportSettings& settings);

}  // namespace vantrel::bridge

namespace vantrel::bridge {
// Writes straight RGBA rows (top first) as an 8-bit RGBA PNG file.
Status write_rgba_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint8_t>& rgba);
}  // namespace vantrel::bridge
