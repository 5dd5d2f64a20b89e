#include "project/cbz_import.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <unistd.h>
#include <zip.h>

#include "export/file_naming.h"
#include "export/output_file.h"
#include "image/image_decode.h"
#include "model/sample_project.h"

namespace vantrel {

namespace {

constexpr double kCbzPanelMargin = 24.0;
constexpr std::uint32_t kCheckTargetSize = 32;  // only matters for SVG text
constexpr std::size_t kReadChunk = 1u << 20;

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

// The whole entry, read in chunks and never sized from the declared length; none when the read fails
// or the entry grows beyond `cap` bytes.
std::optional<std::vector<std::uint8_t>> read_entry_capped(zip_file_t* file, std::uint64_t cap) {
  std::vector<std::uint8_t> bytes;
  try {
    for (;;) {
      const std::size_t old = bytes.size();
      bytes.resize(old + kReadChunk);
      const zip_int64_t n = zip_fread(file, bytes.data() + old, kReadChunk);
      if (n < 0) return std::nullopt;
      bytes.resize(old + static_cast<std::size_t>(n));
      if (bytes.size() > cap) return std::nullopt;
      if (n == 0) break;
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  bytes.shrink_to_fit();
  return bytes;
}

Result<ComicProject> import_archive(zip_t* za, const std::string& title) {
  std::vector<ArchivedImage> images;
  std::uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!name) continue;
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file) continue;
    std::string raw_name(name);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!ends_with(raw_name, "/") && !ends_with(raw_name, "\\") && has_image_extension(raw_name)) {
      bytes = read_entry_capped(file, std::min(kMaxCbzEntryBytes, kMaxCbzTotalBytes - total));
    }
    zip_fclose(file);
    if (!bytes) continue;
    // The content decides, not the name; the decoded picture is dropped at once.
    if (!decode_image_bytes(*bytes, kCheckTargetSize, kCheckTargetSize)) continue;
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

Result<ComicProject> import_cbz(const std::filesystem::path& path) {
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
    return import_archive(za, title);
  } catch (const std::bad_alloc&) {
    return make_error("Invalid CBZ archive: out of memory");
  }
}

Result<ComicProject> import_cbz_bytes(std::span<const std::uint8_t> bytes, const std::string& title) {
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
    return import_archive(za, title);
  } catch (const std::bad_alloc&) {
    return make_error("Invalid CBZ archive: out of memory");
  }
}

}  // namespace vantrel
