// Names of export files: the per-page file names of multi-page image exports, the format's own
// extension for a chosen path without one, and file stems as UTF-8 text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_types.h"

namespace vantrel {

// Path of page n of a multi-page PNG or JPEG export: "{stem}-page-{n}.{ext}" in the chosen path's
// folder ("." without one). The stem is "comic" when the path has none or it is not UTF-8; the
// extension is the path's own, or `fallback_extension` when it has none (or it is not UTF-8).
std::filesystem::path page_file_name(const std::filesystem::path& chosen, std::uint64_t n,
                                     std::string_view fallback_extension = "png");

// The chosen path itself, or, when it has no extension, the path with the format's extension added
// ("story" becomes "story.jpg" for a JPEG export).
std::filesystem::path export_target_path(const std::filesystem::path& chosen, ExportFormat format);

// The file name without its last extension, when there is one and it is valid UTF-8.
std::optional<std::string> utf8_file_stem(const std::filesystem::path& path);

}  // namespace vantrel
