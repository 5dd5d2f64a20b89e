#include "export/export_project.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "export/block_deflate.h"
#include "export/jpeg_encoder.h"
#include "export/output_file.h"
#include "export/page_photo_preparation.h"
#include "export/page_pipeline.h"
#include "export/pdf_writer.h"
#include "export/png_encoder.h"
#include "export/stored_zip_writer.h"
#include "image/photo_cache.h"
#include "render/page_renderer.h"
#include "render/pixel_conversion.h"
#include "util/physical_memory.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kMinExportDpi = 72;
constexpr int kPdfDeflateLevel = 1;  // fastest: large exports stay quick
// Our choice: a project whose photos take at most this much decoded keeps them all through the
// export (the photo cache's budget is what they need), so that every worker finds its page's photos.
constexpr std::size_t kPhotosKeptWhole = std::size_t{640} << 20;
// Our choice: the page rasters in flight may take up to a quarter of the machine's memory.
constexpr std::uint64_t kRasterMemoryShare = 4;
// Our choice: beyond that the photos come and go beside the pages, and the photos pinned and the
// rasters in use share this much (a quarter of the machine's memory at most), so that a project of
// large photos keeps its peak near its own size plus this: room for the rasters of a few pages
// beside the photos of the next few.
constexpr std::uint64_t kWorkingMemory = std::uint64_t{704} << 20;
// Our choice: a PDF's rasters in flight, the one being deflated among them, stay within this (one
// 600-DPI letter page is 128 MiB: one page is deflated on every core while two more render; at
// 300 DPI a dozen fit).
constexpr std::uint64_t kPdfRasterBudget = std::uint64_t{416} << 20;
// Our choice: idle cores helping one page's lettering, at most (more gain little on one page).
constexpr unsigned kIdleHelpersPerPage = 4;

// Everything one export run needs; nothing outlives the call. Workers share it read-only (the photo
// cache and the preparation lock themselves).
struct ExportRun {
  const ComicProject& project;
  const ExportSettings& settings;
  const FontSet& fonts;
  bool transparent = false;
  std::uint32_t dpi = kMinExportDpi;
  unsigned workers = 1;
  std::optional<ExportPageFailure>* page_failure = nullptr;  // told where a numbered-page export stopped
  PagePhotoPlan plan{};
  std::optional<PhotoCache> own_photos{};  // a render-only cache: premultiplied forms alone
  PhotoCache* photos = nullptr;             // that one, or the caller's
  std::uint64_t largest_raster = 0;         // bytes of the largest page raster
  std::uint64_t page_bytes = 0;             // what a page in flight holds: its raster, and the encoder's
  std::uint64_t working_memory = 0;         // shared by photos and rasters when the photos come and go
  std::unique_ptr<PagePhotoPreparation> preparation{};
  std::atomic<std::size_t> pages_begun{0};
  std::atomic<unsigned> pages_in_hand{0};  // rendering or encoding: begun, raster not yet given back
  std::mutex spare_mutex{};
  std::vector<Pixmap> spare_rasters{};  // rasters of finished pages, drawn into again by the next ones

  // The page drawn into a spare raster of its size when there is one, once its photos are ready.
  Result<Pixmap> render(const ComicPage& page, bool keep_transparency) {
    const auto k = static_cast<std::size_t>(&page - project.pages.data());
    ++pages_begun;
    if (preparation) {
      preparation->wait_for_page(k);
      preparation->begin_raster();
    }
    ++pages_in_hand;
    struct Rendered {  // however the render ends, the photos no later page needs are let go
      PagePhotoPreparation* preparation;
      std::size_t k;
      ~Rendered() {
        if (preparation) preparation->page_rendered(k);
      }
    } rendered{preparation.get(), k};
    std::optional<Pixmap> reuse;
    {
      std::lock_guard lock(spare_mutex);
      if (!spare_rasters.empty()) {
        reuse.emplace(std::move(spare_rasters.back()));
        spare_rasters.pop_back();
      }
    }
    Result<Pixmap> drawn = render_page(page, dpi, fonts, keep_transparency, photos, reuse, helper_threads());
    if (!drawn) {
      --pages_in_hand;
      if (preparation) preparation->end_raster();
    }
    return drawn;
  }
  // The cores the page workers leave free, shared among them, help with large lettering; not for a
  // PDF, whose pages are deflated on every core (and whose memory stays within its budget: helpers'
  // memory stays with their threads' heaps). Once every photo is made, the cores the pages in hand
  // leave idle help too: the last pages of an export are drawn with fewer pages than workers left,
  // and their lettering would otherwise end the export on one core each.
  unsigned helper_threads() const {
    if (settings.format == ExportFormat::Pdf) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned shared = cores > workers ? (cores - workers) / workers : 0;
    if (preparation && !preparation->all_made()) return shared;
    const unsigned in_hand = pages_in_hand.load();
    const unsigned idle = cores > in_hand ? cores - in_hand : 0;
    return std::max(shared, std::min(idle, kIdleHelpersPerPage));
  }
  // A raster whose page is encoded; at most one per worker is kept (none when the rasters share the
  // working memory with the photos). Once every page is begun none is needed again: it is freed
  // here, on the worker, rather than all of them at the end in turn.
  void give_back(Pixmap&& raster) {
    --pages_in_hand;
    if (preparation && preparation->shares_working_memory()) {
      // Its memory is counted until it is freed: none is kept aside.
      { Pixmap dropped = std::move(raster); }
      preparation->end_raster();
      return;
    }
    if (pages_begun.load() >= project.pages.size()) {
      Pixmap dropped = std::move(raster);
      return;
    }
    std::lock_guard lock(spare_mutex);
    if (spare_rasters.size() < workers) spare_rasters.push_back(std::move(raster));
  }
  // The export ends early: workers finishing the page in hand wait for no photo.
  void stop_preparing() {
    if (preparation) preparation->stop();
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
  std::optional<Pixmap> raster;                    // PDF: the page, deflated in page order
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

// The bytes of the largest page raster.
std::uint64_t largest_raster_bytes(const ComicProject& project, std::uint32_t dpi) {
  std::uint64_t largest = 0;
  constexpr std::uint32_t kLargestSide = 32767;  // larger pages fail before they take memory
  for (const ComicPage& page : project.pages) {
    const PagePixelSize size = page_pixel_size(page, static_cast<float>(dpi) / 72.0f);
    if (size.width > kLargestSide || size.height > kLargestSide) continue;
    largest = std::max<std::uint64_t>(largest, std::uint64_t{size.width} * size.height * 4);
  }
  return largest;
}

// How many pages are rendered at once: one per core, as long as the pages in flight fit in our share
// of the memory, or in the working memory when the photos come and go (there the rasters in use are
// also counted beside the photos as pages begin); for a PDF, within its own budget.
unsigned worker_count(const ExportRun& run, unsigned requested) {
  const std::size_t pages = run.project.pages.size();
  if (pages <= 1) return 1;
  if (requested > 0) return static_cast<unsigned>(std::min<std::size_t>(requested, pages));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t per_page = run.page_bytes;
  if (per_page == 0) return static_cast<unsigned>(std::min<std::size_t>(pages, cores));
  std::uint64_t by_memory = physical_memory_bytes() / kRasterMemoryShare / per_page;
  if (run.working_memory > 0) by_memory = std::min(by_memory, run.working_memory / per_page);
  if (run.settings.format == ExportFormat::Pdf) {
    const std::uint64_t rasters = kPdfRasterBudget / run.largest_raster;  // the one being deflated among them
    by_memory = std::min(by_memory, rasters > 1 ? rasters - 1 : 0);
  }
  return static_cast<unsigned>(std::clamp<std::uint64_t>(std::min<std::uint64_t>(by_memory, pages), 1, cores));
}

// Runs the pages through make (on the workers) and take (here, in order). One page more than there
// are workers may be held, so the workers stay busy while a page is written; a PDF holds no more
// than it has workers, since the page it is deflating here is one more (and it always has a worker
// of its own, so that the next page renders while this one is deflated). `first` skips the pages
// before it. When a take fails or throws, the photos' preparation stops, so that no worker
// finishing its page waits for photos of pages that will never render.
template <class Make, class Take>
Status for_each_page(ExportRun& run, Make&& make, Take&& take, std::size_t first = 0) {
  const std::size_t count = run.project.pages.size();
  const bool pdf = run.settings.format == ExportFormat::Pdf;
  const unsigned threads = pdf && count > first + 1 ? std::max(run.workers, 2u) : run.workers;
  const std::size_t window = pdf ? run.workers : std::size_t{run.workers} + 1;
  return run_in_page_order<PageWork>(
      first < count ? count - first : 0, threads, window,
      [&](std::size_t k) {
        try {
          return make(run.project.pages[first + k]);
        } catch (const std::bad_alloc&) {
          return failed_page("Out of memory");
        }
      },
      [&](std::size_t k, PageWork work) {
        try {
          Status status = take(first + k, std::move(work));
          if (!status) run.stop_preparing();
          return status;
        } catch (...) {
          run.stop_preparing();
          throw;
        }
      });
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

// PNG and JPEG: one file per page, made by `make` (page, its file's path) on the workers and written
// there under its temporary name (by `make` itself when it leaves a file in the work, else from the
// bytes it leaves); here each is renamed into place in page order.
template <class Make>
Result<ExportOutcome> export_page_files(ExportRun& run, Make&& make, std::string_view create_prefix,
                                        std::string_view write_prefix) {
  std::vector<std::filesystem::path> files;
  const ComicPage* first_page = run.project.pages.data();
  auto make_and_write = [&](const ComicPage& page) {
    const std::filesystem::path path = page_path(run, static_cast<std::size_t>(&page - first_page) + 1);
    PageWork work = make(page, path);
    if (!work.file) write_page_file(path, work, create_prefix, write_prefix);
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

// Each page is encoded straight into its file, so no encoded copy is held beside the raster; the
// raster goes back before the flush to disk. Any failure on the way counts as the file's (a page
// whose file failed beside others is tried again alone, as for a full disk).
Result<ExportOutcome> export_png(ExportRun& run) {
  auto make = [&](const ComicPage& page, const std::filesystem::path& path) {
    PageWork work;
    auto failed_file = [&](const std::string& cause) {
      work.error = "Failed to save PNG: " + cause;
      work.file_failed = true;
      return std::move(work);
    };
    std::optional<ReplacingFile> written;
    {
      const PageRaster pixmap(run, run.render(page, run.transparent));
      if (!pixmap) return failed_page(pixmap.error());
      auto file = ReplacingFile::create(path);
      if (!file) return failed_file(file.error());
      if (auto st = write_png(pixmap_pixels(*pixmap), file->file()); !st) return failed_file(st.error());
      written.emplace(std::move(*file));
    }
    if (auto st = written->finish_writing(); !st) return failed_file(st.error());
    work.file.emplace(std::move(*written));
    return work;
  };
  return export_page_files(run, make, "Failed to save PNG: ", "Failed to save PNG: ");
}

Result<ExportOutcome> export_jpeg(ExportRun& run) {
  auto make = [&](const ComicPage& page, const std::filesystem::path&) {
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

// The page's RGB rows, top row first, deflated at the fastest level in blocks on every core (no
// full-size RGB buffer: each block converts its own rows).
Result<std::vector<std::vector<std::uint8_t>>> deflate_rgb_rows(const PremultipliedPixels& pixels) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return deflate_rows_in_blocks(pixels.height, std::size_t{pixels.width} * 3, kPdfDeflateLevel, cores,
                                [&](std::uint32_t first, std::uint32_t end, std::uint8_t* out) {
                                  for (std::uint32_t y = first; y < end; ++y, out += std::size_t{pixels.width} * 3)
                                    premultiplied_row_to_rgb(pixels.data + y * pixels.stride, pixels.width, out);
                                });
}

// The document is streamed: each page's objects go to the temporary file as soon as the page is
// done, so only the pages in flight are held in memory. Pages render on the workers; each is
// deflated here, in page order, on every core while the next ones render. A failure removes the
// temporary file, so no PDF is left, as when the document was written in one go at the end.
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
        auto pixmap = run.render(page, false);
        if (!pixmap) return failed_page(pixmap.error());
        PageWork work;
        work.raster.emplace(std::move(*pixmap));
        return work;
      },
      [&](std::size_t k, PageWork work) -> Status {
        if (!work.error.empty()) return make_error(work.error);
        const auto width = static_cast<std::uint32_t>(work.raster->width());
        const auto height = static_cast<std::uint32_t>(work.raster->height());
        auto deflated = deflate_rgb_rows(pixmap_pixels(*work.raster));
        run.give_back(std::move(*work.raster));
        if (!deflated) return make_error(deflated.error());
        const auto page_obj = static_cast<std::uint32_t>(3 + 3 * k);
        const std::uint32_t content_obj = page_obj + 1, picture_obj = page_obj + 2;
        const std::string w = pdf_number(static_cast<float>(pages[k].width));
        const std::string h = pdf_number(static_cast<float>(pages[k].height));
        const std::string n_content = std::to_string(content_obj), n_picture = std::to_string(picture_obj);
        pdf.add_object(page_obj, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                                     n_content + " 0 R /Resources << /XObject << /Im0 " + n_picture +
                                     " 0 R >> >> >>");
        pdf.add_stream_object(picture_obj,
                              "/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                  std::to_string(height) +
                                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                              std::move(*deflated));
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

}  // namespace

Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent) {
  return export_project(project, settings, fonts, transparent, 0);
}

Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent, unsigned workers,
                                     std::optional<ExportPageFailure>* page_failure, PhotoCache* photos) {
  if (page_failure) page_failure->reset();
  try {
    ExportRun run{project, settings, fonts, transparent};
    run.page_failure = page_failure;
    run.dpi = settings.dpi < kMinExportDpi ? kMinExportDpi : settings.dpi;
    run.plan = plan_page_photos(project.pages, static_cast<float>(run.dpi) / 72.0f);
    run.largest_raster = largest_raster_bytes(project, run.dpi);
    run.page_bytes = run.largest_raster + run.largest_raster / 4;  // and a quarter more for the encoder's buffers
    constexpr std::size_t kSlack = std::size_t{1} << 20;  // in case a header told less than its image holds
    const std::size_t all_photos = run.plan.total_bytes + kSlack;
    const bool photos_come_and_go = photos ? all_photos > photos->budget() : all_photos > kPhotosKeptWhole;
    if (photos_come_and_go) run.working_memory = std::min(kWorkingMemory, physical_memory_bytes() / kRasterMemoryShare);
    if (photos) {
      run.photos = photos;
    } else {
      run.own_photos.emplace(photos_come_and_go ? static_cast<std::size_t>(run.working_memory) : all_photos, false);
      run.photos = &*run.own_photos;
    }
    run.workers = worker_count(run, workers);
    // The photos are made beside the workers, in page order just ahead of the pages that need
    // them, on every core (a worker whose page waits for photos takes no raster meanwhile).
    if (!run.plan.photos.empty())
      run.preparation = std::make_unique<PagePhotoPreparation>(
          run.plan, *run.photos, std::max(1u, std::thread::hardware_concurrency()),
          static_cast<std::size_t>(run.working_memory), static_cast<std::size_t>(run.page_bytes));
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
