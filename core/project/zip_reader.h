// ZipReader: a read-only ZIP archive (a file or bytes in memory) with raw entry
// names and capped, chunked entry reads. Entry names are lookup keys only:
// nothing here turns one into a file path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

typedef struct zip zip_t;

namespace vantrel {

class ZipReader {
 public:
  // The fixed texts that open() puts before the system's or the archive
  // reader's message ("Cannot open zip: ", "Invalid zip archive: ").
  struct OpenTexts {
    std::string_view cannot_open;
    std::string_view invalid;
  };

  // Opens the file (failure: texts.cannot_open + system text), then reads its
  // directory (failure: texts.invalid + the archive reader's message).
  static Result<ZipReader> open_file(const std::filesystem::path& path, OpenTexts texts);
  // Reads an archive held in memory; the bytes must outlive the reader.
  static Result<ZipReader> open_memory(std::span<const std::uint8_t> bytes, std::string_view invalid_text);

  ZipReader(ZipReader&& other) noexcept;
  ZipReader& operator=(ZipReader&& other) noexcept;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  std::size_t entry_count() const;
  // The entry's name exactly as stored (no code-page recoding); nullopt when unreadable.
  std::optional<std::string> raw_name(std::size_t index) const;
  // The index of the first entry with exactly this raw name, or the archive reader's message.
  Result<std::size_t> find(std::string_view raw_name) const;
  // The size of the archive (file or bytes), for budgets in proportion to it.
  std::uint64_t archive_size() const { return archive_size_; }

  // One entry's whole content, read in chunks and never sized from the size the
  // archive declares. Fails when the entry cannot be opened (Failure::Open), or
  // when reading fails, the checksum is wrong, or the content would pass `limit`
  // or the shared `budget` of inflated bytes (Failure::Read).
  struct EntryRead {
    enum class Failure : std::uint8_t { None, Open, Read };
    Failure failure = Failure::None;
    std::string message;  // the reader's or our own description when failed
    std::vector<std::uint8_t> bytes;
  };
  EntryRead read(std::size_t index, std::uint64_t limit, std::uint64_t* budget = nullptr) const;

 private:
  explicit ZipReader(zip_t* archive, std::uint64_t size) : archive_(archive), archive_size_(size) {}
  zip_t* archive_ = nullptr;
  std::uint64_t archive_size_ = 0;
};

}  // namespace vantrel
