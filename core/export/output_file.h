// OutputFile: a file created or replaced for writing, with whole-buffer writes, a flush to disk and
// the system's own error descriptions (thread-safe, for the export thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "project/save_file_ops.h"  // system_error_text
#include "util/result.h"

namespace vantrel {


class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();

  // Creates the file, or truncates an existing one.
  static Result<OutputFile> create(const std::filesystem::path& path);

  bool is_open() const { return fd_ >= 0; }
  // Writes every byte, retrying short writes.
  Status write_all(std::span<const std::uint8_t> bytes);
  // Asks the system to put the file's data on the disk.
  Status sync();
  // Closes the file; a close error is reported (data may not have reached the disk).
  Status close();

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Creates or replaces `path` with `bytes`.
Status write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vantrel
