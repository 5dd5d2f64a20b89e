// CBZ import: a ZIP archive of page images becomes a new project with one page per readable image,
// each page holding one panel filled by its image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "model/image_data.h"
#include "model/records.h"
#include "util/result.h"

namespace vantrel {

// Chosen limits: one entry is read up to the image cap, and the kept images of one archive together
// up to kMaxCbzTotalBytes; entries beyond either are skipped like unreadable ones.
inline constexpr std::uint64_t kMaxCbzEntryBytes = 512ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxCbzTotalBytes = 2048ull * 1024 * 1024;

// The import's whole work is bounded: every byte inflated, of entries that pass the image check or
// not, counts against one budget, and an entry whose first bytes show no image, or an image over
// the photo limits, is refused before the rest of it is inflated. Entries past the budget are
// skipped like unreadable ones, so the images read before it still make the project.
// The default budget: 4 GiB, or a quarter of the physical memory when that is less.
std::uint64_t default_cbz_inflate_budget();

struct CbzImportLimits {
  std::uint64_t inflate_budget = default_cbz_inflate_budget();
};

// What an import did (tests and benchmarks count work instead of timing it).
struct CbzImportCounts {
  std::uint64_t inflated_bytes = 0;
};

// The archive at `path` as a new project titled after the file stem ("Imported CBZ" when the stem
// is missing or not UTF-8). Errors: "Cannot open CBZ: {}", "Invalid CBZ archive: {}",
// "No readable images found inside CBZ archive.", and "Out of memory" when an allocation failed
// (a page is never left out for want of memory).
Result<ComicProject> import_cbz(const std::filesystem::path& path, const CbzImportLimits& limits = {},
                                CbzImportCounts* counts = nullptr);

// The same for archive bytes already in memory, with the title given (fuzzing and tests).
Result<ComicProject> import_cbz_bytes(std::span<const std::uint8_t> bytes, const std::string& title,
                                      const CbzImportLimits& limits = {}, CbzImportCounts* counts = nullptr);

// Page n (from 1) of an import: a new page with one panel at (24, 24), 48 points smaller than the
// page each way, holding the image bytes.
ComicPage build_cbz_page(std::uint64_t n, ImageData bytes);

}  // namespace vantrel
