#include "project/cbz_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <unistd.h>
#include <zip.h>

#include "export/file_naming.h"
#include "export/output_file.h"
#include "image/image_decode.h"
#include "image/image_header.h"
#include "model/sample_project.h"
#include "util/out_of_memory.h"
#include "util/physical_memory.h"

namespace vantrel {

namespace {

constexpr double kCbzPanelMargin = 24.0;
constexpr std::uint32_t kCheckTargetSize = 32;  // only matters for SVG text
constexpr std::size_t kReadChunk = 1u << 20;
// The first read of an entry: enough for the headers the image check looks at before the rest.
constexpr std::size_t kHeadBytes = 64u << 10;

struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct ArchivedImage {
  std::string raw_name;  // as stored, before any case change
  std::vector<std::uint8_t> bytes;
};

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool has_image_extension(std::string_view raw_name) {
  std::string lower(raw_name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view ext : {".png", ".jpg", ".jpeg", ".webp", ".bmp"}) {
    if (ends_with(lower, ext)) return true;
  }
  return false;
}

// Inflated bytes the import may still read, across all entries; `used` counts what was read.
struct InflateBudget {
  std::uint64_t left = 0;
  std::uint64_t used = 0;
};

// Reads up to `want` bytes at the end of `bytes`, counted against the budget; the bytes read.
std::int64_t read_counted(zip_file_t* file, std::vector<std::uint8_t>& bytes, std::size_t want, InflateBudget& budget) {
  want = static_cast<std::size_t>(std::min<std::uint64_t>(want, budget.left));
  if (want == 0) return -1;
  const std::size_t old = bytes.size();
  bytes.resize(old + want);  // running out of memory here fails the import: see import_cbz
  const zip_int64_t n = zip_fread(file, bytes.data() + old, want);
  bytes.resize(n > 0 ? old + static_cast<std::size_t>(n) : old);
  if (n > 0) {
    budget.left -= static_cast<std::uint64_t>(n);
    budget.used += static_cast<std::uint64_t>(n);
  }
  return n;
}

// The whole entry, read in chunks and never sized from the declared length; none when the read fails,
// the entry grows beyond `cap` bytes or the budget, or its first bytes already show it is no image
// or an image over the photo limits (then the rest is never inflated).
std::optional<std::vector<std::uint8_t>> read_image_entry(zip_file_t* file, std::uint64_t cap, InflateBudget& budget) {
  std::vector<std::uint8_t> bytes;
  const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(kHeadBytes, budget.left));
  const std::int64_t head = read_counted(file, bytes, asked, budget);
  if (head < 0) return std::nullopt;
  const bool complete = static_cast<std::size_t>(head) < asked;  // a short read is the entry's end
  const ImageHeaderVerdict verdict = probe_image_header(bytes, complete);
  if (verdict == ImageHeaderVerdict::NoImage || verdict == ImageHeaderVerdict::OverLimit) return std::nullopt;
  if (bytes.size() > cap) return std::nullopt;
  if (!complete) {
    for (;;) {
      const std::int64_t n = read_counted(file, bytes, kReadChunk, budget);
      if (n < 0) return std::nullopt;
      if (bytes.size() > cap) return std::nullopt;
      if (n == 0) break;
    }
  }
  bytes.shrink_to_fit();
  return bytes;
}

Result<ComicProject> import_archive(zip_t* za, const std::string& title, const CbzImportLimits& limits,
                                    CbzImportCounts* counts) {
  std::vector<ArchivedImage> images;
  std::uint64_t total = 0;
  InflateBudget budget{limits.inflate_budget, 0};
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count && budget.left > 0; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!name) continue;
    std::string raw_name(name);
    if (ends_with(raw_name, "/") || ends_with(raw_name, "\\") || !has_image_extension(raw_name)) continue;
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file) continue;
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
      bytes = read_image_entry(file, std::min(kMaxCbzEntryBytes, kMaxCbzTotalBytes - total), budget);
    } catch (...) {
      zip_fclose(file);
      throw;
    }
    zip_fclose(file);
    if (counts) counts->inflated_bytes = budget.used;
    if (!bytes) continue;
    // The content decides, not the name; the decoded picture is dropped at once. A decode that
    // failed for want of memory says nothing of the image: the import fails instead of leaving
    // out a page.
    const std::uint64_t failures = allocation_failures_on_this_thread();
    if (!decode_image_bytes(*bytes, kCheckTargetSize, kCheckTargetSize)) {
      if (allocation_failures_on_this_thread() != failures) throw std::bad_alloc();
      continue;
    }
    total += bytes->size();
    images.push_back(ArchivedImage{std::move(raw_name), std::move(*bytes)});
  }
  if (images.empty()) return make_error("No readable images found inside CBZ archive.");

  // Plain byte order of the stored names (std::string compares bytes as unsigned), stable.
  std::stable_sort(images.begin(), images.end(),
                   [](const ArchivedImage& a, const ArchivedImage& b) { return a.raw_name < b.raw_name; });

  ComicProject project = create_sample_project();
  project.title = title;
  project.pages.clear();
  project.pages.reserve(images.size());
  std::uint64_t n = 0;
  for (ArchivedImage& image : images) {
    project.pages.push_back(build_cbz_page(++n, ImageData(std::move(image.bytes))));
  }
  return project;
}

}  // namespace

ComicPage build_cbz_page(std::uint64_t n, ImageData bytes) {
  ComicPage page = ComicPage::create(n);
  ComicElement panel = ComicElement::create(ElementKind::Panel, CanvasPoint{0.0, 0.0});
  panel.frame.origin = CanvasPoint{kCbzPanelMargin, kCbzPanelMargin};
  panel.frame.size = CanvasSize{page.width - 2 * kCbzPanelMargin, page.height - 2 * kCbzPanelMargin};
  panel.set_image(std::move(bytes));
  page.elements.push_back(std::move(panel));
  return page;
}

std::uint64_t default_cbz_inflate_budget() {
  constexpr std::uint64_t kMostBudget = 4ull << 30;
  return std::min(kMostBudget, physical_memory_bytes(UINT64_MAX) / 4);
}

Result<ComicProject> import_cbz(const std::filesystem::path& path, const CbzImportLimits& limits,
                                CbzImportCounts* counts) {
  const std::string title = utf8_file_stem(path).value_or("Imported CBZ");
  // Non-blocking, so that a FIFO put in the file's place cannot hang the open before the type check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return make_error("Cannot open CBZ: " + system_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return make_error("Cannot open CBZ: " + system_error_text(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return make_error("Cannot open CBZ: not a regular file");
  }
  int zip_err = 0;
  zip_t* za = zip_fdopen(fd, 0, &zip_err);  // takes the descriptor on success only
  if (!za) {
    ::close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, zip_err);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error("Invalid CBZ archive: " + message);
  }
  Archive archive(za);
  try {
    return import_archive(za, title, limits, counts);
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
}

Result<ComicProject> import_cbz_bytes(std::span<const std::uint8_t> bytes, const std::string& title,
                                      const CbzImportLimits& limits, CbzImportCounts* counts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error("Invalid CBZ archive: " + message);
  }
  zip_t* za = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!za) {
    zip_source_free(source);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error("Invalid CBZ archive: " + message);
  }
  zip_error_fini(&error);
  Archive archive(za);
  try {
    return import_archive(za, title, limits, counts);
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
}

}  // namespace vantrel
