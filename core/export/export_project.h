// Export of a project's pages: one PNG or JPEG file per page, one PDF with a full-page picture per
// page, or one CBZ archive of JPEG pages. Runs on any thread with its own project copy; it keeps no
// state between calls and shares nothing but the read-only faces of the FontSet.
#pragma once

#include <optional>

#include "export/export_types.h"
#include "export/file_naming.h"
#include "image/photo_cache.h"
#include "model/records.h"
#include "render/text/font_set.h"
#include "util/result.h"

namespace vantrel {

// Renders every page in order at max(dpi, 72) and writes them in the settings' format. Only PNG
// honours `transparent`; JPEG, PDF and CBZ always carry the paper. A chosen path without an
// extension gets the format's own ("story" becomes "story.pdf"; pages "story-page-1.jpg").
//
// Pages are rendered and encoded on worker threads and written in page order, each PNG, JPEG and
// PDF file through a temporary file beside it and a rename, so a failure leaves an earlier file of
// that name as it was. A PDF's pictures are deflated in blocks on every core while the next pages
// render: the same pixels as one zlib stream and nearly its size, the same bytes with any number of
// workers. The first failure ends the export and is returned; files already written stay. Failures:
// "Pixmap alloc failed", "Failed to save PNG: {}", "JPEG buffer alloc failed",
// "Failed to create JPEG: {}", "JPEG encode error: {}", "Compression error: {}",
// "Compression finish error: {}", "Failed to write PDF: {}" (no PDF file is left before this step),
// "Failed to create CBZ: {}", "CBZ page buffer alloc failed", "CBZ encode error: {}",
// "CBZ zip error: {}", "CBZ write error: {}", "CBZ finalize error: {}", "CBZ save error: {}"
// (a CBZ is written as "{name}.cbz.tmp" and renamed onto the target; after a failure the temporary
// file stays and the target is untouched).
Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent);

// The same with a chosen number of pages worked on at once (0: one per core, as many as the memory
// allows, each holding one page raster). Every count writes the same bytes; the files are written in
// page order, so a failure leaves exactly the pages before it. When `page_failure` is given, it is
// cleared and, when a PNG or JPEG export of more than one page fails on a page, set to that page and
// the files kept before it; the error text stays the one above. The photos are drawn from `photos`
// when given (a render-only cache, whose budget the export keeps to; photos no page needs any more
// are dropped from it), else from a cache of the export's own; either way each is decoded once,
// just ahead of the first page that needs it.
Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent, unsigned workers,
                                     std::optional<ExportPageFailure>* page_failure = nullptr,
                                     PhotoCache* photos = nullptr);

// The same with a freshly loaded FontSet and no transparency (the screenshot tour's export).
Result<ExportOutcome> export_with_fonts(const ComicProject& project, const ExportSettings& settings);

}  // namespace vantrel
