/*
 * Writes a ZIP archive whose entries are stored without compression, straight to an output file.
 * Each entry takes two calls, begin_entry() for its local header and write_entry_data() for its
 * bytes, with pending_data_ enforcing the alternation. The entries remembered on the way, with
 * their checksums, sizes and offsets, become the central directory in finish(), which must come
 * last.
 */
#include "export/stored_zip_writer.h"

#include <zlib.h>

namespace vantrel {

namespace {

// LittleEndian writes the low byte first, so this value reaches the file as 50 4B 03 04, the
// letters "PK" followed by 3 and 4.
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfCentralSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 10;                 // 1.0: stored entries
constexpr std::uint16_t kVersionMadeBy = (3u << 8) | 20u;    // Unix, 2.0: attributes are a file mode
// The mode (a regular file, rw-r--r--) sits in the upper 16 bits, where readers look for it when
// the "made by" field says Unix.
constexpr std::uint32_t kRegularFileAttributes = 0100644u << 16;
constexpr std::uint64_t kClassicLimit = 0xFFFFFFFFull;       // beyond this the format needs Zip64
constexpr std::size_t kMaxEntries = 0xFFFF;

class LittleEndian {
 public:
  void u16(std::uint16_t v) {
    bytes_.push_back(static_cast<std::uint8_t>(v));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  void text(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

// crc32_z takes a size_t length, so large data needs no splitting. Empty data gives 0.
std::uint32_t zip_crc32(std::span<const std::uint8_t> data) {
  uLong crc = crc32_z(0L, Z_NULL, 0);
  crc = crc32_z(crc, data.data(), data.size());
  return static_cast<std::uint32_t>(crc);
}

Status StoredZipWriter::write(std::span<const std::uint8_t> bytes) {
  if (auto st = file_.write_all(bytes); !st) return st;
  // Advanced only after a successful write, as the offsets stored in the directory are taken from
  // it.
  offset_ += bytes.size();
  return {};
}

Status StoredZipWriter::begin_entry(std::string_view name, std::span<const std::uint8_t> data) {
  return begin_entry(name, data, zip_crc32(data));
}

// Only the size of `data` is used here; nothing of it is written, and `crc` is taken as given
// without checking it against the bytes.
Status StoredZipWriter::begin_entry(std::string_view name, std::span<const std::uint8_t> data, std::uint32_t crc) {
  if (pending_data_) return make_error("previous entry has no data");
  if (name.empty() || name.size() > 0xFFFF) return make_error("Invalid entry name");
  if (entries_.size() >= kMaxEntries) return make_error("Too many entries for a ZIP archive");
  // The limit itself is refused because 0xFFFFFFFF in a 32-bit field refers readers to a Zip64
  // record. It also makes the narrowing casts below lossless.
  if (data.size() >= kClassicLimit || offset_ >= kClassicLimit) return make_error("Archive too large");
  // offset_ is read before the header goes out, so it marks the header's start. The header takes
  // 30 bytes plus the name: after "a.png" with 100 bytes of data at offset 0, the next entry
  // starts at 135.
  Entry entry{std::string(name), crc, static_cast<std::uint32_t>(data.size()),
              static_cast<std::uint32_t>(offset_)};
  LittleEndian h;
  h.u32(kLocalHeaderSignature);
  h.u16(kVersionNeeded);
  h.u16(0);  // flags
  h.u16(0);  // method: stored
  h.u16(kZipDosTimeMidnight);
  h.u16(kZipDosDate1980);
  h.u32(entry.crc);
  h.u32(entry.size);  // compressed size
  h.u32(entry.size);  // uncompressed size
  h.u16(static_cast<std::uint16_t>(name.size()));
  h.u16(0);  // extra field length
  h.text(name);
  if (auto st = write(h.bytes()); !st) return st;
  // Remembered only once the header is written, so a failed header leaves no directory record.
  entries_.push_back(std::move(entry));
  pending_data_ = true;
  return {};
}

Status StoredZipWriter::write_entry_data(std::span<const std::uint8_t> data) {
  // Only the length is compared, so the caller must pass the same bytes the checksum was made
  // from. An empty entry needs this call too, with an empty span.
  if (!pending_data_ || entries_.empty() || entries_.back().size != data.size()) {
    return make_error("data does not match its entry");
  }
  pending_data_ = false;
  return write(data);
}

Status StoredZipWriter::finish() {
  if (pending_data_) return make_error("last entry has no data");
  const std::uint64_t directory_offset = offset_;
  LittleEndian d;
  for (const Entry& e : entries_) {
    d.u32(kCentralHeaderSignature);
    d.u16(kVersionMadeBy);
    d.u16(kVersionNeeded);
    d.u16(0);  // flags
    d.u16(0);  // method: stored
    d.u16(kZipDosTimeMidnight);
    d.u16(kZipDosDate1980);
    d.u32(e.crc);
    d.u32(e.size);
    d.u32(e.size);
    d.u16(static_cast<std::uint16_t>(e.name.size()));
    d.u16(0);  // extra
    d.u16(0);  // comment
    d.u16(0);  // disk number
    d.u16(0);  // internal attributes
    d.u32(kRegularFileAttributes);
    d.u32(e.offset);
    d.text(e.name);
  }
  // Measured before the end record joins the same buffer, since it must cover the directory alone.
  // One entry named "a.png" gives 46 + 5 = 51 bytes here, and 73 are written with the 22-byte end
  // record.
  const std::uint64_t directory_size = d.bytes().size();
  if (directory_offset >= kClassicLimit || directory_size >= kClassicLimit) return make_error("Archive too large");
  d.u32(kEndOfCentralSignature);
  d.u16(0);  // this disk
  d.u16(0);  // disk with the directory
  d.u16(static_cast<std::uint16_t>(entries_.size()));
  d.u16(static_cast<std::uint16_t>(entries_.size()));
  d.u32(static_cast<std::uint32_t>(directory_size));
  d.u32(static_cast<std::uint32_t>(directory_offset));
  d.u16(0);  // comment length
  return write(d.bytes());
}

}  // namespace vantrel
