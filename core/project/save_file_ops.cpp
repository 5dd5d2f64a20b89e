#include "project/save_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantrel {

int SaveFileOps::create(const std::filesystem::path& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? errno : 0;
}

int SaveFileOps::write_at(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SaveFileOps::flush(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int SaveFileOps::close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int SaveFileOps::replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SaveFileOps::remove(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int SaveFileOps::sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

SaveFileOps& system_save_file_ops() {
  static SaveFileOps ops;
  return ops;
}

std::string system_error_text(int error) {
  char buf[256];
  // GNU strerror_r: returns a pointer to the text, which may or may not be buf.
  const char* text = ::strerror_r(error, buf, sizeof buf);
  return text ? std::string(text) : "error " + std::to_string(error);
}

namespace {

// The path a chain of links ends at (itself when it is no link).
std::filesystem::path follow_links(const std::filesystem::path& path) {
  constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one lookup
  std::filesystem::path at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec || next.empty()) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

}  // namespace

std::filesystem::path resolve_link_target(const std::filesystem::path& path) {
  std::filesystem::path at = follow_links(path);
  if (at == path) return at;
  // A link to a device, a FIFO or a folder is not followed: the rename would put a file in place
  // of /dev/zero or the like. The link itself is replaced then, as a plain rename does.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::symlink_status(at, ec);
  if (st.type() == std::filesystem::file_type::regular || st.type() == std::filesystem::file_type::not_found)
    return at;
  return path;
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint32_t>(st.st_mode & 07777), static_cast<std::uint32_t>(st.st_uid),
                      static_cast<std::uint32_t>(st.st_gid)};
}

void apply_file_identity(int fd, const FileIdentity& identity) {
  // Owner first: a change of owner clears the set-id bits, which the mode then restores.
  if (::fchown(fd, static_cast<uid_t>(identity.uid), static_cast<gid_t>(identity.gid)) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(identity.gid));
  (void)::fchmod(fd, static_cast<mode_t>(identity.mode));
}

}  // namespace vantrel
