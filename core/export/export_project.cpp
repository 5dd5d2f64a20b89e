#include "export/export_project.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <zlib.h>

#include "export/jpeg_encoder.h"
#include "export/output_file.h"
#include "export/page_pipeline.h"
#include "export/pdf_writer.h"
#include "export/png_encoder.h"
#include "export/stored_zip_writer.h"
#include "image/photo_cache.h"
#include "render/page_renderer.h"
#include "render/pixel_conversion.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kMinExportDpi = 72;
constexpr int kPdfDeflateLevel = 1;  // fastest: large exports stay quick
constexpr std::size_t kDeflatePiece = 4u << 20;
// Our choice: room for the decoded and adjusted photos of a few pages, shared by the workers of one
// export and released with it.
constexpr std::size_t kExportPhotoBudget = 256u << 20;
// Our choice: the page rasters in flight may take up to a quarter of the machine's memory.
constexpr std::uint64_t kRasterMemoryShare = 4;
// Our choice: a PDF keeps its peak near one compressed page plus the rasters in flight, and those
// stay within this (one 600-DPI letter page is 128 MiB; at 300 DPI five pages fit).
constexpr std::uint64_t kPdfRasterBudget = 160ull << 20;

// Everything one export run needs; nothing outlives the call. Workers share it read-only (the photo
// cache locks itself).
struct ExportRun {
  const ComicProject& project;
  const ExportSettings& settings;
  const FontSet& fonts;
  bool transparent = false;
  std::uint32_t dpi = kMinExportDpi;
  unsigned workers = 1;
  std::optional<ExportPageFailure>* page_failure = nullptr;  // told where a numbered-page export stopped
  PhotoCache photos{kExportPhotoBudget, false};  // a render-only cache: premultiplied forms alone
  std::atomic<std::size_t> pages_begun{0};
  std::mutex spare_mutex{};
  std::vector<Pixmap> spare_rasters{};  // rasters of finished pages, drawn into again by the next ones

  // The page drawn into a spare raster of its size when there is one.
  Result<Pixmap> render(const ComicPage& page, bool keep_transparency) {
    ++pages_begun;
    std::optional<Pixmap> reuse;
    {
      std::lock_guard lock(spare_mutex);
      if (!spare_rasters.empty()) {
        reuse.emplace(std::move(spare_rasters.back()));
        spare_rasters.pop_back();
      }
    }
    return render_page(page, dpi, fonts, keep_transparency, &photos, reuse, helper_threads());
  }
  // The cores the page workers leave free, shared among them, help with large lettering; not for a
  // PDF, which keeps its memory within its budget (helpers' memory stays with their threads' heaps).
  unsigned helper_threads() const {
    if (settings.format == ExportFormat::Pdf) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores > workers ? (cores - workers) / workers : 0;
  }
  // A raster whose page is encoded; at most one per worker is kept. Once every page is begun none
  // is needed again: it is freed here, on the worker, rather than all of them at the end in turn.
  void give_back(Pixmap&& raster) {
    if (pages_begun.load() >= project.pages.size()) {
      Pixmap dropped = std::move(raster);
      return;
    }
    std::lock_guard lock(spare_mutex);
    if (spare_rasters.size() < workers) spare_rasters.push_back(std::move(raster));
  }
};

// The raster of one page, given back to the run when the page's work is done.
class PageRaster {
 public:
  PageRaster(ExportRun& run, Result<Pixmap> pixmap) : run_(run), pixmap_(std::move(pixmap)) {}
  PageRaster(const PageRaster&) = delete;
  PageRaster& operator=(const PageRaster&) = delete;
  ~PageRaster() {
    if (pixmap_) run_.give_back(std::move(*pixmap_));
  }
  explicit operator bool() const { return pixmap_.ok(); }
  const std::string& error() const { return pixmap_.error(); }
  const Pixmap& operator*() const { return *pixmap_; }
  const Pixmap* operator->() const { return &*pixmap_; }

 private:
  ExportRun& run_;
  Result<Pixmap> pixmap_;
};

// One page's work, made on a worker and written by the export's own thread in page order. The two
// failures keep their place in the order of the steps: `error` comes before the page's file is
// created, `late_error` after (a JPEG that failed to encode still counts its file as created).
struct PageWork {
  std::string error;
  std::string late_error;
  std::optional<ReplacingFile> file;               // PNG, JPEG: the page's file, written, not yet renamed
  bool file_failed = false;                        // PNG, JPEG: creating, writing or flushing it failed
  std::vector<std::uint8_t> bytes;                 // PNG, JPEG, CBZ: the encoded file
  std::vector<std::vector<std::uint8_t>> picture;  // PDF: the deflated RGB rows
  std::uint32_t width = 0, height = 0;             // PDF: the picture's pixel size
  std::uint32_t crc = 0;                           // CBZ: the entry's CRC-32, worked out on the worker
};

PageWork failed_page(std::string error) {
  PageWork work;
  work.error = std::move(error);
  return work;
}

ExportOutcome outcome_of(const ExportRun& run, std::vector<std::filesystem::path> files) {
  ExportOutcome outcome;
  outcome.files = std::move(files);
  outcome.pages = run.project.pages.empty() ? 1 : run.project.pages.size();
  outcome.dpi = run.dpi;
  return outcome;
}

// How many pages are rendered at once: one per core, as long as their rasters (and about as much
// again for the encoded result) fit in our share of the memory; for a PDF, within its own budget.
unsigned worker_count(const ComicProject& project, std::uint32_t dpi, ExportFormat format, unsigned requested) {
  const std::size_t pages = project.pages.size();
  if (pages <= 1) return 1;
  if (requested > 0) return static_cast<unsigned>(std::min<std::size_t>(requested, pages));
  std::uint64_t largest = 0;
  constexpr std::uint32_t kLargestSide = 32767;  // larger pages fail before they take memory
  for (const ComicPage& page : project.pages) {
    const PagePixelSize size = page_pixel_size(page, static_cast<float>(dpi) / 72.0f);
    if (size.width > kLargestSide || size.height > kLargestSide) continue;
    largest = std::max<std::uint64_t>(largest, std::uint64_t{size.width} * size.height * 4);
  }
  const long page_count = ::sysconf(_SC_PHYS_PAGES), page_bytes = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t memory =
      page_count > 0 && page_bytes > 0 ? static_cast<std::uint64_t>(page_count) * static_cast<std::uint64_t>(page_bytes)
                                       : std::uint64_t{1} << 30;
  std::uint64_t by_memory = largest == 0 ? pages : memory / kRasterMemoryShare / (2 * largest);
  if (format == ExportFormat::Pdf && largest > 0) by_memory = std::min(by_memory, kPdfRasterBudget / largest);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp<std::uint64_t>(std::min<std::uint64_t>(by_memory, pages), 1, cores));
}

// Runs the pages through make (on the workers) and take (here, in order). One page more than there
// are workers may be held, so the workers stay busy while a page is written.
// `first` skips the pages before it.
template <class Make, class Take>
Status for_each_page(ExportRun& run, Make&& make, Take&& take, std::size_t first = 0) {
  const std::size_t count = run.project.pages.size();
  return run_in_page_order<PageWork>(
      first < count ? count - first : 0, run.workers, std::size_t{run.workers} + 1,
      [&](std::size_t k) {
        try {
          return make(run.project.pages[first + k]);
        } catch (const std::bad_alloc&) {
          return failed_page("Out of memory");
        }
      },
      [&](std::size_t k, PageWork work) { return take(first + k, std::move(work)); });
}

// The file of page n (from 1): the target itself for a single page, else the numbered name.
std::filesystem::path page_path(const ExportRun& run, std::size_t n) {
  const ExportFormat format = run.settings.format;
  if (run.project.pages.size() <= 1) return export_target_path(run.settings.output_path, format);
  return page_file_name(run.settings.output_path, n, export_format_extension(format));
}

// Writes one page file under its temporary name on the worker (the slow part: the bytes and the
// flush to disk), leaving the rename for the export's thread, in page order. `create_prefix` names a
// failure to create the file, `write_prefix` one while writing it or of the page's late error. A page
// that is never renamed (a failure on an earlier page) takes its temporary file with it.
void write_page_file(const std::filesystem::path& path, PageWork& work, std::string_view create_prefix,
                     std::string_view write_prefix) {
  if (!work.error.empty()) return;
  auto file = ReplacingFile::create(path);
  if (!file) {
    work.error = std::string(create_prefix) + file.error();
    work.file_failed = true;
  } else if (!work.late_error.empty()) {
    work.error = std::string(write_prefix) + work.late_error;
  } else if (auto st = file->write_all(work.bytes); !st) {
    work.error = std::string(write_prefix) + st.error();
    work.file_failed = true;
  } else if (auto flushed = file->finish_writing(); !flushed) {
    work.error = std::string(write_prefix) + flushed.error();
    work.file_failed = true;
  } else {
    work.file.emplace(std::move(*file));
  }
  work.bytes = {};
}

// A page's JPEG, from the raster in place when it is opaque, else through its RGB copy (whose
// allocation failure sets `alloc_failed`).
Result<std::vector<std::uint8_t>> encode_page_jpeg(const Pixmap& pixmap, int quality, bool& alloc_failed) {
  alloc_failed = false;
  const PremultipliedPixels pixels = pixmap_pixels(pixmap);
  if (raster_is_opaque(pixels)) return encode_jpeg_opaque(pixels, quality);
  std::vector<std::uint8_t> rgb;
  try {
    rgb = pixmap_to_rgb(pixmap);
  } catch (const std::bad_alloc&) {
    alloc_failed = true;
    return make_error("");
  }
  return encode_jpeg_rgb(rgb, pixels.width, pixels.height, quality);
}

// PNG and JPEG: one file per page, made by `make` on the workers and written there under its
// temporary name; here each is renamed into place in page order.
template <class Make>
Result<ExportOutcome> export_page_files(ExportRun& run, Make&& make, std::string_view create_prefix,
                                        std::string_view write_prefix) {
  std::vector<std::filesystem::path> files;
  const ComicPage* first_page = run.project.pages.data();
  auto make_and_write = [&](const ComicPage& page) {
    PageWork work = make(page);
    write_page_file(page_path(run, static_cast<std::size_t>(&page - first_page) + 1), work, create_prefix,
                    write_prefix);
    return work;
  };
  // A page whose file failed while later pages' files were being written beside it (a disk that
  // filled up, say) is tried again with those gone, and the pages after it one at a time, so that
  // the pages kept are those a page-by-page export keeps.
  std::optional<std::size_t> one_by_one_from;
  auto take = [&](std::size_t k, PageWork work) -> Status {
    if (work.file_failed && run.workers > 1 && !one_by_one_from) {
      one_by_one_from = k;
      return make_error("");
    }
    if (!work.error.empty()) return make_error(work.error);
    if (auto st = work.file->commit(); !st) return make_error(std::string(write_prefix) + st.error());
    files.push_back(page_path(run, k + 1));
    return {};
  };
  Status done = for_each_page(run, make_and_write, take);
  if (one_by_one_from) {
    run.workers = 1;
    done = for_each_page(run, make_and_write, take, *one_by_one_from);
  }
  if (!done) {
    const std::size_t page_count = run.project.pages.size();
    if (run.page_failure && page_count > 1)
      *run.page_failure = ExportPageFailure{files.size() + 1, page_count, std::move(files)};
    return make_error(done.error());
  }
  return outcome_of(run, std::move(files));
}

Result<ExportOutcome> export_png(ExportRun& run) {
  auto make = [&](const ComicPage& page) {
    const PageRaster pixmap(run, run.render(page, run.transparent));
    if (!pixmap) return failed_page(pixmap.error());
    PageWork work;
    auto png = encode_png(pixmap_pixels(*pixmap));
    if (png) work.bytes = std::move(*png);
    else work.late_error = png.error();
    return work;
  };
  return export_page_files(run, make, "Failed to save PNG: ", "Failed to save PNG: ");
}

Result<ExportOutcome> export_jpeg(ExportRun& run) {
  auto make = [&](const ComicPage& page) {
    const PageRaster pixmap(run, run.render(page, false));
    if (!pixmap) return failed_page(pixmap.error());
    bool alloc_failed = false;
    auto jpeg = encode_page_jpeg(*pixmap, kJpegPageQuality, alloc_failed);
    if (alloc_failed) return failed_page("JPEG buffer alloc failed");
    PageWork work;
    if (jpeg) work.bytes = std::move(*jpeg);
    else work.late_error = jpeg.error();
    return work;
  };
  return export_page_files(run, make, "Failed to create JPEG: ", "JPEG encode error: ");
}

// The page's RGB rows, top row first, deflated at the fastest level in pieces (no full-size RGB
// buffer and no reallocation of the compressed data).
Result<std::vector<std::vector<std::uint8_t>>> deflate_rgb_rows(const PremultipliedPixels& pixels) {
  z_stream zs{};
  if (deflateInit(&zs, kPdfDeflateLevel) != Z_OK) {
    return make_error(std::string("Compression error: ") + (zs.msg ? zs.msg : "cannot start zlib"));
  }
  struct Ender {
    z_stream* zs;
    ~Ender() { deflateEnd(zs); }
  } ender{&zs};
  std::vector<std::vector<std::uint8_t>> pieces;
  std::vector<std::uint8_t> row;
  auto fresh_piece = [&] {
    pieces.back().resize(pieces.back().size() - zs.avail_out);
    pieces.emplace_back(kDeflatePiece);
    zs.next_out = pieces.back().data();
    zs.avail_out = static_cast<uInt>(kDeflatePiece);
  };
  try {
    row.resize(static_cast<std::size_t>(pixels.width) * 3);
    pieces.emplace_back(kDeflatePiece);
    zs.next_out = pieces.back().data();
    zs.avail_out = static_cast<uInt>(kDeflatePiece);
    for (std::uint32_t y = 0; y < pixels.height; ++y) {
      premultiplied_row_to_rgb(pixels.data + y * pixels.stride, pixels.width, row.data());
      zs.next_in = row.data();
      zs.avail_in = static_cast<uInt>(row.size());
      while (zs.avail_in > 0) {
        if (zs.avail_out == 0) fresh_piece();
        const int rc = deflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
          return make_error(std::string("Compression error: ") + (zs.msg ? zs.msg : zError(rc)));
        }
      }
    }
    for (;;) {
      if (zs.avail_out == 0) fresh_piece();
      const int rc = deflate(&zs, Z_FINISH);
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR) {
        return make_error(std::string("Compression finish error: ") + (zs.msg ? zs.msg : zError(rc)));
      }
    }
    pieces.back().resize(pieces.back().size() - zs.avail_out);
    pieces.back().shrink_to_fit();
  } catch (const std::bad_alloc&) {
    return make_error("Compression error: out of memory");
  }
  return pieces;
}

// The document is streamed: each page's objects go to the temporary file as soon as the page is
// done, so only the pages in flight are held in memory. A failure removes the temporary file, so
// no PDF is left, as when the document was written in one go at the end.
Result<ExportOutcome> export_pdf(ExportRun& run) {
  const std::filesystem::path target = export_target_path(run.settings.output_path, ExportFormat::Pdf);
  auto file = ReplacingFile::create(target);
  if (!file) return make_error("Failed to write PDF: " + file.error());
  PdfWriter pdf;
  pdf.add_object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  const auto& pages = run.project.pages;
  Status done = for_each_page(
      run,
      [&](const ComicPage& page) {
        const PageRaster pixmap(run, run.render(page, false));
        if (!pixmap) return failed_page(pixmap.error());
        auto deflated = deflate_rgb_rows(pixmap_pixels(*pixmap));
        if (!deflated) return failed_page(deflated.error());
        PageWork work;
        work.width = static_cast<std::uint32_t>(pixmap->width());
        work.height = static_cast<std::uint32_t>(pixmap->height());
        work.picture = std::move(*deflated);
        return work;
      },
      [&](std::size_t k, PageWork work) -> Status {
        if (!work.error.empty()) return make_error(work.error);
        const auto page_obj = static_cast<std::uint32_t>(3 + 3 * k);
        const std::uint32_t content_obj = page_obj + 1, picture_obj = page_obj + 2;
        const std::string w = pdf_number(static_cast<float>(pages[k].width));
        const std::string h = pdf_number(static_cast<float>(pages[k].height));
        const std::string n_content = std::to_string(content_obj), n_picture = std::to_string(picture_obj);
        pdf.add_object(page_obj, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                                     n_content + " 0 R /Resources << /XObject << /Im0 " + n_picture +
                                     " 0 R >> >> >>");
        pdf.add_stream_object(picture_obj,
                              "/Type /XObject /Subtype /Image /Width " + std::to_string(work.width) + " /Height " +
                                  std::to_string(work.height) +
                                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                              std::move(work.picture));
        const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q";
        pdf.add_stream_object(content_obj, "", std::vector<std::uint8_t>(content.begin(), content.end()));
        if (!kids.empty()) kids += ' ';
        kids += std::to_string(page_obj) + " 0 R";
        if (auto st = pdf.drain_to(file->file()); !st) return make_error("Failed to write PDF: " + st.error());
        return {};
      });
  if (!done) return make_error(done.error());
  pdf.add_object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  pdf.finish(1);
  if (auto st = pdf.drain_to(file->file()); !st) return make_error("Failed to write PDF: " + st.error());
  if (auto st = file->commit(); !st) return make_error("Failed to write PDF: " + st.error());
  return outcome_of(run, {target});
}

std::string cbz_entry_name(std::size_t counter) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "page-%03zu.jpg", counter);
  return buf;
}

Result<ExportOutcome> export_cbz(ExportRun& run) {
  const std::filesystem::path target = export_target_path(run.settings.output_path, ExportFormat::Cbz);
  std::filesystem::path temporary = target;
  temporary.replace_extension("cbz.tmp");
  auto file = OutputFile::create(temporary);
  if (!file) return make_error("Failed to create CBZ: " + file.error());
  StoredZipWriter zip(*file);
  std::size_t counter = 0;
  Status done = for_each_page(
      run,
      [&](const ComicPage& page) {
        const PageRaster pixmap(run, run.render(page, false));
        if (!pixmap) return failed_page(pixmap.error());
        bool alloc_failed = false;
        auto jpeg = encode_page_jpeg(*pixmap, kCbzPageQuality, alloc_failed);
        if (alloc_failed) return failed_page("CBZ page buffer alloc failed");
        if (!jpeg) return failed_page("CBZ encode error: " + jpeg.error());
        PageWork work;
        work.bytes = std::move(*jpeg);
        work.crc = zip_crc32(work.bytes);
        return work;
      },
      [&](std::size_t, PageWork work) -> Status {
        if (!work.error.empty()) return make_error(work.error);
        const std::string name = cbz_entry_name(++counter);
        if (auto st = zip.begin_entry(name, work.bytes, work.crc); !st) return make_error("CBZ zip error: " + st.error());
        if (auto st = zip.write_entry_data(work.bytes); !st) return make_error("CBZ write error: " + st.error());
        return {};
      });
  if (!done) return make_error(done.error());
  if (auto st = zip.finish(); !st) return make_error("CBZ finalize error: " + st.error());
  if (auto st = file->sync(); !st) return make_error("CBZ finalize error: " + st.error());
  if (auto st = file->close(); !st) return make_error("CBZ finalize error: " + st.error());
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) return make_error("CBZ save error: " + ec.message());
  std::filesystem::path folder = target.parent_path();
  (void)system_save_file_ops().sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
  return outcome_of(run, {target});
}

// The pages' photos made ready on a thread of their own beside the pages' workers; joined when
// the export ends, however it ends, before the run it fills goes away.
class PhotoPreparation {
 public:
  explicit PhotoPreparation(ExportRun& run) {
    if (run.workers <= 1) return;
    auto prepare = [&run] {
      try {
        prepare_page_photos(run.project.pages, run.dpi, run.photos);
      } catch (const std::bad_alloc&) {
        // Left for the renders, which report what they cannot draw.
      }
    };
    try {
      thread_ = std::thread(prepare);
    } catch (const std::system_error&) {
      prepare();  // no thread to be had: before the pages, as it comes
    }
  }
  PhotoPreparation(const PhotoPreparation&) = delete;
  PhotoPreparation& operator=(const PhotoPreparation&) = delete;
  ~PhotoPreparation() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace

Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent) {
  return export_project(project, settings, fonts, transparent, 0);
}

Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent, unsigned workers,
                                     std::optional<ExportPageFailure>* page_failure) {
  if (page_failure) page_failure->reset();
  try {
    ExportRun run{project, settings, fonts, transparent};
    run.page_failure = page_failure;
    run.dpi = settings.dpi < kMinExportDpi ? kMinExportDpi : settings.dpi;
    run.workers = worker_count(project, run.dpi, settings.format, workers);
    // Pages share photos: all of them are decoded side by side from the start, while the workers
    // paint what comes before each photo (a worker needing a photo another thread is making waits
    // for it), so no worker decodes the next photo only after the last one is done.
    PhotoPreparation preparation(run);
    switch (settings.format) {
      case ExportFormat::Png: return export_png(run);
      case ExportFormat::Jpeg: return export_jpeg(run);
      case ExportFormat::Pdf: return export_pdf(run);
      case ExportFormat::Cbz: return export_cbz(run);
    }
    return make_error("Unknown export format");
  } catch (const std::bad_alloc&) {
    return make_error("Out of memory");
  }
}

Result<ExportOutcome> export_with_fonts(const ComicProject& project, const ExportSettings& settings) {
  auto fonts = load_font_set();
  if (!fonts) return make_error(fonts.error());
  return export_project(project, settings, *fonts, false);
}

}  // namespace vantrel
