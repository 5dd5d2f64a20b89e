#include "export/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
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
  fd_ = -1;
  if (::close(fd) != 0) return make_error(system_error_text(errno));
  return {};
}

Status write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  auto file = OutputFile::create(path);
  if (!file) return make_error(file.error());
  if (auto st = file->write_all(bytes); !st) return st;
  return file->close();
}

}  // namespace vantrel
