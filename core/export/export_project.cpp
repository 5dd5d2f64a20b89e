#include "export/export_project.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <new>
#include <zlib.h>

#include "export/jpeg_encoder.h"
#include "export/output_file.h"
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
// Our choice: room for the decoded and adjusted photos of a few pages, reused across the pages of
// one export and released with it.
constexpr std::size_t kExportPhotoBudget = 256u << 20;

// Everything one export run needs; nothing outlives the call.
struct ExportRun {
  const ComicProject& project;
  const ExportSettings& settings;
  const FontSet& fonts;
  bool transparent = false;
  std::uint32_t dpi = kMinExportDpi;
  PhotoCache photos{kExportPhotoBudget};

  Result<Pixmap> render(const ComicPage& page, bool keep_transparency) {
    return render_page(page, dpi, fonts, keep_transparency, &photos);
  }
};

ExportOutcome outcome_of(const ExportRun& run, std::vector<std::filesystem::path> files) {
  ExportOutcome outcome;
  outcome.files = std::move(files);
  outcome.pages = run.project.pages.empty() ? 1 : run.project.pages.size();
  outcome.dpi = run.dpi;
  return outcome;
}

// The file of page n (from 1): the target itself for a single page, else the numbered name.
std::filesystem::path page_path(const ExportRun& run, std::size_t n) {
  const ExportFormat format = run.settings.format;
  if (run.project.pages.size() <= 1) return export_target_path(run.settings.output_path, format);
  return page_file_name(run.settings.output_path, n, export_format_extension(format));
}

std::optional<std::vector<std::uint8_t>> rgb_of(const Pixmap& pixmap) {
  try {
    return pixmap_to_rgb(pixmap);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Result<ExportOutcome> export_png(ExportRun& run) {
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < run.project.pages.size(); ++i) {
    auto pixmap = run.render(run.project.pages[i], run.transparent);
    if (!pixmap) return make_error(pixmap.error());
    const std::filesystem::path path = page_path(run, i + 1);
    auto file = OutputFile::create(path);
    if (!file) return make_error("Failed to save PNG: " + file.error());
    if (auto st = write_png(pixmap_pixels(*pixmap), *file); !st) return make_error("Failed to save PNG: " + st.error());
    if (auto st = file->close(); !st) return make_error("Failed to save PNG: " + st.error());
    files.push_back(path);
  }
  return outcome_of(run, std::move(files));
}

Result<ExportOutcome> export_jpeg(ExportRun& run) {
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < run.project.pages.size(); ++i) {
    std::optional<std::vector<std::uint8_t>> rgb;
    std::uint32_t width = 0, height = 0;
    {
      auto pixmap = run.render(run.project.pages[i], false);
      if (!pixmap) return make_error(pixmap.error());
      width = static_cast<std::uint32_t>(pixmap->width());
      height = static_cast<std::uint32_t>(pixmap->height());
      rgb = rgb_of(*pixmap);
    }  // the pixmap goes before encoding
    if (!rgb) return make_error("JPEG buffer alloc failed");
    const std::filesystem::path path = page_path(run, i + 1);
    auto file = OutputFile::create(path);
    if (!file) return make_error("Failed to create JPEG: " + file.error());
    auto jpeg = encode_jpeg_rgb(*rgb, width, height, kJpegPageQuality);
    rgb.reset();
    if (!jpeg) return make_error("JPEG encode error: " + jpeg.error());
    if (auto st = file->write_all(*jpeg); !st) return make_error("JPEG encode error: " + st.error());
    if (auto st = file->close(); !st) return make_error("JPEG encode error: " + st.error());
    files.push_back(path);
  }
  return outcome_of(run, std::move(files));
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

Result<ExportOutcome> export_pdf(ExportRun& run) {
  const std::filesystem::path target = export_target_path(run.settings.output_path, ExportFormat::Pdf);
  PdfWriter pdf;
  pdf.add_object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  const auto& pages = run.project.pages;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const auto page_obj = static_cast<std::uint32_t>(3 + 3 * k);
    const std::uint32_t content_obj = page_obj + 1, picture_obj = page_obj + 2;
    std::uint32_t pixel_w = 0, pixel_h = 0;
    std::vector<std::vector<std::uint8_t>> picture;
    {
      auto pixmap = run.render(pages[k], false);
      if (!pixmap) return make_error(pixmap.error());
      pixel_w = static_cast<std::uint32_t>(pixmap->width());
      pixel_h = static_cast<std::uint32_t>(pixmap->height());
      auto deflated = deflate_rgb_rows(pixmap_pixels(*pixmap));
      if (!deflated) return make_error(deflated.error());
      picture = std::move(*deflated);
    }
    const std::string w = pdf_number(static_cast<float>(pages[k].width));
    const std::string h = pdf_number(static_cast<float>(pages[k].height));
    const std::string n_content = std::to_string(content_obj), n_picture = std::to_string(picture_obj);
    pdf.add_object(page_obj, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                                 n_content + " 0 R /Resources << /XObject << /Im0 " + n_picture + " 0 R >> >> >>");
    pdf.add_stream_object(picture_obj,
                          "/Type /XObject /Subtype /Image /Width " + std::to_string(pixel_w) + " /Height " +
                              std::to_string(pixel_h) +
                              " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                          std::move(picture));
    const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q";
    pdf.add_stream_object(content_obj, "", std::vector<std::uint8_t>(content.begin(), content.end()));
    if (!kids.empty()) kids += ' ';
    kids += std::to_string(page_obj) + " 0 R";
  }
  pdf.add_object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  pdf.finish(1);
  if (auto st = pdf.write_to_file(target); !st) return make_error("Failed to write PDF: " + st.error());
  return outcome_of(run, {target});
}

std::string cbz_entry_name(std::size_t counter) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "page-%03zu.jpg", counter);
  return buf;
}

// Flushes the folder after a rename so that the new name survives a crash; best effort.
void sync_folder_of(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

Result<ExportOutcome> export_cbz(ExportRun& run) {
  const std::filesystem::path target = export_target_path(run.settings.output_path, ExportFormat::Cbz);
  std::filesystem::path temporary = target;
  temporary.replace_extension("cbz.tmp");
  auto file = OutputFile::create(temporary);
  if (!file) return make_error("Failed to create CBZ: " + file.error());
  StoredZipWriter zip(*file);
  std::size_t counter = 0;
  for (const ComicPage& page : run.project.pages) {
    std::optional<std::vector<std::uint8_t>> rgb;
    std::uint32_t width = 0, height = 0;
    {
      auto pixmap = run.render(page, false);
      if (!pixmap) return make_error(pixmap.error());
      width = static_cast<std::uint32_t>(pixmap->width());
      height = static_cast<std::uint32_t>(pixmap->height());
      rgb = rgb_of(*pixmap);
    }
    if (!rgb) return make_error("CBZ page buffer alloc failed");
    auto jpeg = encode_jpeg_rgb(*rgb, width, height, kCbzPageQuality);
    rgb.reset();
    if (!jpeg) return make_error("CBZ encode error: " + jpeg.error());
    const std::string name = cbz_entry_name(++counter);
    if (auto st = zip.begin_entry(name, *jpeg); !st) return make_error("CBZ zip error: " + st.error());
    if (auto st = zip.write_entry_data(*jpeg); !st) return make_error("CBZ write error: " + st.error());
  }
  if (auto st = zip.finish(); !st) return make_error("CBZ finalize error: " + st.error());
  if (auto st = file->sync(); !st) return make_error("CBZ finalize error: " + st.error());
  if (auto st = file->close(); !st) return make_error("CBZ finalize error: " + st.error());
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) return make_error("CBZ save error: " + ec.message());
  sync_folder_of(target);
  return outcome_of(run, {target});
}

}  // namespace

Result<ExportOutcome> export_project(const ComicProject& project, const ExportSettings& settings,
                                     const FontSet& fonts, bool transparent) {
  try {
    ExportRun run{project, settings, fonts, transparent};
    run.dpi = settings.dpi < kMinExportDpi ? kMinExportDpi : settings.dpi;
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
