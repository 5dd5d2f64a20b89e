// The file-system steps a project save goes through (create the temporary file,
// positioned writes, flush, close, rename, remove, folder sync), behind one small
// interface so that tests can make any single step fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

// ---- Keeping a replaced file's identity. A rename puts a new file in the old one's place, so what
// made the old file the user's (the link that names it, its permissions, its owner) is carried over
// by hand. A hard link cannot survive a rename and is not tried.

// The file a write to `path` really replaces: a symbolic link, or a chain of them, is followed to
// the path it names (which need not exist yet), so the link itself stays and shows the new content.
// Anything that is not a link is `path` itself, and so is a link whose end is no regular file (a
// device, a FIFO, a folder, a loop of links): that link is replaced, never what it names.
std::filesystem::path resolve_link_target(const std::filesystem::path& path);

// What a replacement takes over from the file it replaces.
struct FileIdentity {
  std::uint32_t mode = 0;  // permission bits (07777)
  std::uint32_t uid = 0, gid = 0;
};
// The identity of the file at `path` (not following a link); none when nothing is there.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);
// Gives the open file that identity: owner and group where the process may (else the group alone
// where it may), then the permission bits. Best effort: what the system refuses keeps the default.
void apply_file_identity(int fd, const FileIdentity& identity);

}  // namespace vantrel
