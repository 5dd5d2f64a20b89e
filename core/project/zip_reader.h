// ZipReader: a read-only ZIP archive (a file or bytes in memory) with raw entry
// names and capped, chunked entry reads. Entry names are lookup keys only:
// nothing here turns one into a file path. A reader serves one thread; further
// readers over the same open file or bytes serve others.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/file_stamp.h"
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
  // directory (failure: texts.invalid + the archive reader's message). Running out
  // of memory for the reader's own parts leaves by std::bad_alloc.
  static Result<ZipReader> open_file(const std::filesystem::path& path, OpenTexts texts);
  // Reads an archive held in memory; the bytes must outlive the reader.
  static Result<ZipReader> open_memory(std::span<const std::uint8_t> bytes, std::string_view invalid_text);
  // A further reader over the same open file or bytes (reads by position, so
  // readers never disturb one another), for another thread. The archive
  // reader's message on failure.
  Result<ZipReader> another() const;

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
  std::uint64_t archive_size() const;
  // The file's stamp when it was opened, and as it is now; none for bytes in memory.
  std::optional<FileStamp> file_stamp() const;
  std::optional<FileStamp> current_file_stamp() const;

  // What the directory says of an entry; none when it cannot be examined.
  struct EntryInfo {
    std::uint16_t method = 0;      // 0 stored, 8 deflate, ...
    bool encrypted = false;
    std::uint32_t crc = 0;
    std::uint64_t size = 0, compressed_size = 0;
  };
  std::optional<EntryInfo> entry_info(std::size_t index) const;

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
  // The same with a budget that readers on several threads draw from together.
  EntryRead read(std::size_t index, std::uint64_t limit, std::atomic<std::uint64_t>& shared_budget) const;
  // The first `limit` bytes of the entry's data as stored (still compressed, no
  // checksum test), or all of it when it is shorter. Running out of memory leaves
  // by std::bad_alloc, as it does for read().
  EntryRead read_compressed(std::size_t index, std::uint64_t limit) const;

  struct Backing;  // the open file or the bytes, shared by the readers over them

 private:
  ZipReader(zip_t* archive, std::shared_ptr<const Backing> backing);
  template <class Charge>
  EntryRead read_entry(std::size_t index, std::uint64_t limit, Charge&& charge) const;
  static Result<ZipReader> open_backing(std::shared_ptr<const Backing> backing, std::string_view invalid_text);

  zip_t* archive_ = nullptr;
  std::shared_ptr<const Backing> backing_;
};

}  // namespace vantrel
