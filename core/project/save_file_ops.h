// The file-system steps a project save goes through (create the temporary file,
// positioned writes, flush, close, rename, remove, folder sync), behind one small
// interface so that tests can make any single step fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vantrel {

// Every step returns 0 on success or an errno value. The default methods are the
// POSIX calls; they keep no state, so one object serves any number of threads.
class SaveFileOps {
 public:
  virtual ~SaveFileOps() = default;
  // Creates or truncates the file for writing (mode 0666 before the umask).
  virtual int create(const std::filesystem::path& path, int& fd);
  // Writes all bytes at the offset (retrying short writes and EINTR).
  virtual int write_at(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Flushes the file's data to the disk (fsync).
  virtual int flush(int fd);
  virtual int close(int fd);
  // Renames over an existing target atomically.
  virtual int replace(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int remove(const std::filesystem::path& path);
  // Flushes a folder's entries to the disk, so a finished rename survives a crash.
  virtual int sync_folder(const std::filesystem::path& folder);
};

// The plain system steps.
SaveFileOps& system_save_file_ops();

// The system's text for an errno value; safe on any thread.
std::string system_error_text(int error);

}  // namespace vantrel
