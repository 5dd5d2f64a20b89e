// OutputFile: a file created or replaced for writing, with whole-buffer writes, a flush to disk and
// the system's own error descriptions (thread-safe, for the export thread). ReplacingFile: an output
// that takes the place of an earlier file only once it is complete.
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
  int descriptor() const { return fd_; }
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

// A file written under a temporary name beside the file it is to replace, flushed to the disk and
// renamed over it by commit(), so that a failure on the way leaves the earlier file as it was and no
// partial file. A symbolic link is followed (the link stays) and the earlier file's permissions and
// owner carry over, as for a project save. Dropped without commit(), it removes its temporary file.
class ReplacingFile {
 public:
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ReplacingFile(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Fails with the system's text when the temporary file cannot be created, or "Is a directory"
  // when the target is a folder (what writing the target in place would have said).
  static Result<ReplacingFile> create(const std::filesystem::path& target);

  OutputFile& file() { return file_; }
  Status write_all(std::span<const std::uint8_t> bytes) { return file_.write_all(bytes); }
  // Flush and close the temporary file, ahead of commit() (on another thread, say, so that only the
  // renames are left in order). After a failure the temporary file is gone.
  Status finish_writing();
  // Flush and close (unless finish_writing() did), then rename onto the target. After a failure
  // the temporary file is gone.
  Status commit();

 private:
  ReplacingFile(OutputFile file, std::filesystem::path temporary, std::filesystem::path destination);
  void discard();

  OutputFile file_;
  std::filesystem::path temporary_;
  std::filesystem::path destination_;
  bool pending_ = false;  // the temporary file exists and is not yet renamed
  bool written_ = false;  // flushed and closed by finish_writing()
};

// Creates or replaces `path` with `bytes`.
Status write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vantrel
