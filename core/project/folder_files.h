// Reading files of a project folder: capped, chunked reads of regular files, and
// the check that keeps a storage path from the document inside its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace vantrel {

// The whole file, read in chunks. Fails with the system's text, or when the path
// is not a regular file (a FIFO or device could block or never end), or when the
// content passes `limit`.
Result<std::vector<std::uint8_t>> read_regular_file_capped(const std::filesystem::path& path, std::uint64_t limit);

// The file that a document's relative path names inside `folder`. Refuses an
// empty or absolute path, a ".." part, a backslash, a drive ("C:") or a NUL,
// and any path whose real location (after links) lies outside the folder.
Result<std::filesystem::path> resolve_inside_folder(const std::filesystem::path& folder, std::string_view relative);

}  // namespace vantrel
