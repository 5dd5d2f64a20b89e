/*
 * Reads whole regular files under a byte limit and turns a document's relative path into a real
 * location inside its folder. A caller with such a path resolves it first and then reads the
 * result, as the two calls are independent and the read does no folder check. Failures come back
 * as error text, and the read closes its descriptor on each way out.
 */
#include "project/folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "project/save_file_ops.h"
#include "util/out_of_memory.h"

namespace vantrel {

Result<std::vector<std::uint8_t>> read_regular_file_capped(const std::filesystem::path& path, std::uint64_t limit) {
  // Non-blocking open, so that a FIFO cannot hang us before the type check.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return make_error(system_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved before the close, which may overwrite errno.
    int error = errno;
    ::close(fd);
    return make_error(system_error_text(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return make_error(S_ISDIR(st.st_mode) ? system_error_text(EISDIR) : "not a regular file");
  }
  // Sized from the file's length, so a file that stays as it is arrives in one read; one byte
  // more shows the end without a second call. A file that grows meanwhile is read on in chunks.
  const std::uint64_t expected = static_cast<std::uint64_t>(st.st_size);
  if (expected > limit) {
    ::close(fd);
    return make_error("file is larger than the " + std::to_string(limit) + "-byte limit");
  }
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  std::size_t filled = 0;
  try {
    // For a 10-byte file the buffer is 11: the first read can fill 10, and the next has room for
    // one byte, so it returns 0 at the end.
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    for (;;) {
      if (filled == bytes.size()) {
        if (bytes.size() > limit) {
          ::close(fd);
          return make_error("file is larger than the " + std::to_string(limit) + "-byte limit");
        }
        bytes.resize(bytes.size() + kChunk);
      }
      ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (n < 0) {
        if (errno == EINTR) continue;
        int error = errno;
        ::close(fd);
        return make_error(system_error_text(error));
      }
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    // open_folder compares against this exact text to tell lack of memory from an unreadable
    // photo.
    return make_error(std::string(kOutOfMemoryText));
  }
  ::close(fd);
  // Needed because growth goes by whole chunks: with a limit of 100, an 11-byte buffer grows to
  // 65547 and could take in 500 bytes without reaching the check in the loop.
  if (filled > limit) return make_error("file is larger than the " + std::to_string(limit) + "-byte limit");
  bytes.resize(filled);
  if (bytes.capacity() - bytes.size() > bytes.size() / 8) bytes.shrink_to_fit();
  return bytes;
}

Result<std::filesystem::path> resolve_inside_folder(const std::filesystem::path& folder, std::string_view relative) {
  auto refuse = [&](const char* why) { return make_error(std::string("path `") + std::string(relative) + "` " + why); };
  if (relative.empty()) return refuse("is empty");
  if (relative.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
  if (relative.find('\\') != std::string_view::npos) return refuse("holds a backslash");
  if (relative.front() == '/') return refuse("is absolute");
  if (relative.size() >= 2 && relative[1] == ':' &&
      ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
    return refuse("names a drive");
  std::size_t start = 0;
  // Compares whole parts, so "a/.." is refused while "a/..b" passes. With `<=`, a trailing slash
  // gives one last empty part, which is harmless.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return refuse("leaves the folder");
    start = end + 1;
  }
  // Links inside the folder may point anywhere: compare real locations.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::canonical(folder, ec);
  if (ec) return make_error(ec.message());
  // Fails when the file does not exist, so a missing photo gives the system's text.
  std::filesystem::path real = std::filesystem::canonical(base / std::string(relative), ec);
  if (ec) return make_error(ec.message());
  std::string base_text = base.native(), real_text = real.native();
  // The slash keeps a sibling out: "/p/comic/" is no prefix of "/p/comic2/x". The folder itself,
  // as named by ".", is refused too.
  if (base_text.back() != '/') base_text.push_back('/');
  if (real_text.compare(0, base_text.size(), base_text) != 0) return refuse("leaves the folder");
  return real;
}

}  // namespace vantrel
