// The records of one export: the format, the settings the caller chooses and the outcome it gets back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel {

enum class ExportFormat : std::uint8_t { Png = 0, Jpeg = 1, Pdf = 2, Cbz = 3 };
inline constexpr int kExportFormatCount = 4;

// File extension of a format without the dot ("png", "jpg", "pdf", "cbz").
constexpr std::string_view export_format_extension(ExportFormat format) {
  switch (format) {
    case ExportFormat::Png: return "png";
    case ExportFormat::Jpeg: return "jpg";
    case ExportFormat::Pdf: return "pdf";
    case ExportFormat::Cbz: return "cbz";
  }
  return "png";
}

struct ExportSettings {
  std::filesystem::path output_path;  // the file chosen in the save dialog
  std::uint32_t dpi = 300;            // requested resolution; below 72 is raised to 72
  ExportFormat format = ExportFormat::Pdf;
};

struct ExportOutcome {
  std::vector<std::filesystem::path> files;  // in page order; the one output file for PDF and CBZ
  std::size_t pages = 0;                     // pages exported; 1 for a project without pages
  std::uint32_t dpi = 0;                     // resolution used
  bool operator==(const ExportOutcome&) const = default;
};

// Where a PNG or JPEG export of several pages stopped: one file per page is written in page order,
// so the pages before the failed one are on disk and the user is told which.
struct ExportPageFailure {
  std::size_t failed_page = 0;                    // from 1
  std::size_t page_count = 0;                     // pages the export was to write
  std::vector<std::filesystem::path> kept_files;  // pages 1 .. failed_page - 1, in order
  bool operator==(const ExportPageFailure&) const = default;
};

}  // namespace vantrel
