// FileStamp: what tells that a file is still the one seen before (same file system object, same
// size, same modification time), so that bytes read from it earlier may stand for its content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel {

struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_seconds = 0, modified_nanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of an open file; none when it cannot be examined or is not a regular file.
std::optional<FileStamp> file_stamp_of(int fd);

}  // namespace vantrel
