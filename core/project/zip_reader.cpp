#include "project/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <utility>

#include "project/save_file_ops.h"

namespace vantrel {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string zip_error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string limit_text(std::uint64_t limit) {
  if (limit % (1024 * 1024) == 0) return std::to_string(limit / (1024 * 1024)) + " MiB";
  return std::to_string(limit) + " bytes";
}

}  // namespace

Result<ZipReader> ZipReader::open_file(const std::filesystem::path& path, OpenTexts texts) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return make_error(std::string(texts.cannot_open) + system_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    return make_error(std::string(texts.cannot_open) + system_error_text(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return make_error(std::string(texts.cannot_open) + "not a regular file");
  }
  int code = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_RDONLY, &code);
  if (!archive) {
    ::close(fd);  // zip_fdopen owns the descriptor only on success
    return make_error(std::string(texts.invalid) + zip_error_text(code));
  }
  return ZipReader(archive, static_cast<std::uint64_t>(st.st_size));
}

Result<ZipReader> ZipReader::open_memory(std::span<const std::uint8_t> bytes, std::string_view invalid_text) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error(std::string(invalid_text) + text);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error(std::string(invalid_text) + text);
  }
  zip_error_fini(&error);
  return ZipReader(archive, bytes.size());
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)), archive_size_(other.archive_size_) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
  if (this != &other) {
    if (archive_) zip_discard(archive_);
    archive_ = std::exchange(other.archive_, nullptr);
    archive_size_ = other.archive_size_;
  }
  return *this;
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

std::size_t ZipReader::entry_count() const {
  zip_int64_t n = zip_get_num_entries(archive_, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::optional<std::string> ZipReader::raw_name(std::size_t index) const {
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
  if (!name) return std::nullopt;
  return std::string(name);
}

Result<std::size_t> ZipReader::find(std::string_view raw_name) const {
  // libzip compares C strings, so a name with a NUL inside can match nothing.
  if (raw_name.find('\0') != std::string_view::npos) return make_error(zip_error_text(ZIP_ER_NOENT));
  zip_int64_t index = zip_name_locate(archive_, std::string(raw_name).c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return make_error(zip_strerror(archive_));
  return static_cast<std::size_t>(index);
}

ZipReader::EntryRead ZipReader::read(std::size_t index, std::uint64_t limit, std::uint64_t* budget) const {
  EntryRead out;
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) {
    out.failure = EntryRead::Failure::Open;
    out.message = zip_strerror(archive_);
    return out;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[kReadChunk];
  // Running out of memory for the bytes leaves by an exception: the entry is closed on the way.
  struct Closer {
    zip_file_t* file;
    ~Closer() { zip_fclose(file); }
  } closer{file};
  for (;;) {
    zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      out.failure = EntryRead::Failure::Read;
      out.message = zip_file_strerror(file);
      break;
    }
    if (n == 0) break;
    const auto got = static_cast<std::uint64_t>(n);
    if (bytes.size() + got > limit) {
      out.failure = EntryRead::Failure::Read;
      out.message = "entry is larger than the " + limit_text(limit) + " limit";
      break;
    }
    if (budget) {
      if (got > *budget) {
        out.failure = EntryRead::Failure::Read;
        out.message = "archive holds more data than this open allows";
        break;
      }
      *budget -= got;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (out.failure != EntryRead::Failure::None) return out;
  // Growth by doubling can leave up to half unused; photos stay in memory for long.
  if (bytes.capacity() - bytes.size() > bytes.size() / 8) bytes.shrink_to_fit();
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace vantrel
