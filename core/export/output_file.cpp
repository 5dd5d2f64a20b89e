/*
 * Writes files through POSIX descriptors, either in place or by replacing the target in one step.
 * OutputFile owns one descriptor and reports failures as system error text. ReplacingFile writes
 * to a temporary path, then syncs, closes and renames it onto the destination. Until that rename
 * succeeds, pending_ marks the temporary as its own to delete, so dropping the object early
 * removes it and leaves the destination alone.
 */
#include "export/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "project/project_file.h"  // temporary_save_path

namespace vantrel {

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  // Without this check, self-assignment would close the descriptor it is meant to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return make_error(system_error_text(errno));
  return OutputFile(fd);
}

Status OutputFile::write_all(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return make_error(system_error_text(EBADF));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop resumes at done; a call interrupted by a
    // signal before writing anything is simply repeated.
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return make_error(system_error_text(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Status OutputFile::sync() {
  if (fd_ < 0) return make_error(system_error_text(EBADF));
  if (::fsync(fd_) != 0) return make_error(system_error_text(errno));
  return {};
}

Status OutputFile::close() {
  if (fd_ < 0) return {};
  int fd = fd_;
  // Cleared before closing, so that the destructor cannot close the same number again, even when
  // close reports an error. A second call is a successful no-op.
  fd_ = -1;
  if (::close(fd) != 0) return make_error(system_error_text(errno));
  return {};
}

ReplacingFile::ReplacingFile(OutputFile file, std::filesystem::path temporary, std::filesystem::path destination)
    : file_(std::move(file)), temporary_(std::move(temporary)), destination_(std::move(destination)), pending_(true) {}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      destination_(std::move(other.destination_)),
      pending_(other.pending_),
      written_(other.written_) {
  // The moved-from object must give up the temporary, or its destructor would delete the file the
  // new owner is still writing.
  other.pending_ = false;
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
  if (!pending_) return;
  pending_ = false;
  (void)file_.close();
  ::unlink(temporary_.c_str());  // best effort: nothing more can be done about a failure here
}

Result<ReplacingFile> ReplacingFile::create(const std::filesystem::path& target) {
  std::filesystem::path destination = resolve_link_target(target);
  std::error_code ec;
  // Checked up front, since a rename onto a directory would fail only after all the data had been
  // written.
  if (std::filesystem::is_directory(destination, ec)) return make_error(system_error_text(EISDIR));
  // Taken from the existing destination, if there is one, and applied to the temporary, which
  // takes its place at the rename.
  const std::optional<FileIdentity> identity = file_identity(destination);
  std::filesystem::path temporary = temporary_save_path(destination);
  auto file = OutputFile::create(temporary);
  if (!file) return make_error(file.error());
  if (identity) apply_file_identity(file->descriptor(), *identity);
  return ReplacingFile(std::move(*file), std::move(temporary), std::move(destination));
}

// Syncs before the rename so that the destination name never points at data not yet flushed. It
// may be called ahead of commit, which then finds written_ set and goes straight to the rename; a
// failure discards the temporary.
Status ReplacingFile::finish_writing() {
  if (!pending_) return make_error(system_error_text(EBADF));
  if (written_) return {};
  Status st = file_.sync();
  if (st) st = file_.close();
  if (!st) {
    discard();
    return st;
  }
  written_ = true;
  return {};
}

Status ReplacingFile::commit() {
  Status st = finish_writing();
  if (!st) return st;
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) st = make_error(system_error_text(errno));
  if (!st) {
    discard();
    return st;
  }
  // From here the temporary name no longer exists, so the destructor has nothing to remove, and
  // another commit fails with EBADF.
  pending_ = false;
  std::filesystem::path folder = destination_.parent_path();
  if (folder.empty()) folder = ".";
  (void)system_save_file_ops().sync_folder(folder);  // the rename is done; a failed sync cannot undo it
  return {};
}

// Writes straight to the path, so earlier contents are gone once create has opened it. The
// explicit close matters because the destructor would drop its error.
Status write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  auto file = OutputFile::create(path);
  if (!file) return make_error(file.error());
  if (auto st = file->write_all(bytes); !st) return st;
  return file->close();
}

}  // namespace vantrel
