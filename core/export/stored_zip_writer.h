// StoredZipWriter: writes a ZIP archive of stored (uncompressed) entries straight into an open file,
// one entry at a time, so that only the entry being written is held in memory. Every entry carries
// the DOS time 1980-01-01 00:00:00 and the attributes of a regular file (rw-r--r--).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/output_file.h"
#include "util/result.h"

namespace vantrel {

class StoredZipWriter {
 public:
  explicit StoredZipWriter(OutputFile& file) : file_(file) {}

  // Writes the entry's local header; the data must follow with write_entry_data. Fails on a name
  // that is empty or longer than the format allows, on sizes beyond the classic (non-Zip64) limits,
  // or when the header cannot be written.
  Status begin_entry(std::string_view name, std::span<const std::uint8_t> data);
  // The same with the data's CRC-32 (zip_crc32) worked out beforehand, on another thread, say.
  Status begin_entry(std::string_view name, std::span<const std::uint8_t> data, std::uint32_t crc);
  // Writes the data announced by begin_entry.
  Status write_entry_data(std::span<const std::uint8_t> data);
  // Writes the central directory and its end record.
  Status finish();

  std::size_t entry_count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
  };
  Status write(std::span<const std::uint8_t> bytes);

  OutputFile& file_;
  std::vector<Entry> entries_;
  std::uint64_t offset_ = 0;
  bool pending_data_ = false;
};

// The CRC-32 a ZIP entry records for its data.
std::uint32_t zip_crc32(std::span<const std::uint8_t> data);

inline constexpr std::uint16_t kZipDosDate1980 = 0x0021;  // 1980-01-01
inline constexpr std::uint16_t kZipDosTimeMidnight = 0;

}  // namespace vantrel
