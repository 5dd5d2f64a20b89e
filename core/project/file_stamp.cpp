/*
 * Takes the stamp from an open descriptor rather than a path, so it describes the very file held
 * open, even if its name is replaced meanwhile.
 */
#include "project/file_stamp.h"

#include <sys/stat.h>

namespace vantrel {

std::optional<FileStamp> file_stamp_of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                   static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace vantrel
