/*
 * Builds a PDF as a list of byte chunks while recording where each numbered object starts. Text
 * gathers in chunks of about 64 KiB and stream data is moved in as chunks of its own, with offset_
 * counting both. Objects come first, then finish() turns the recorded offsets into the
 * cross-reference table; the chunks can be written out at the end or drained along the way, which
 * leaves the offsets untouched.
 */
#include "export/pdf_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "export/output_file.h"

namespace vantrel {

namespace {

// Cross-reference entries have a fixed length of 20 bytes, so offsets are padded with zeros: 1234
// becomes "0000001234".
std::string ten_digits(std::uint64_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%010llu", static_cast<unsigned long long>(value));
  return buf;
}

}  // namespace

std::string pdf_number(float value) {
  if (!std::isfinite(value)) return "0";
  // Fixed notation with the shortest round-trip digits; 3.4e38 needs 39 digits plus sign.
  char buf[64];
  // The float must not be widened to double first: 0.1f would then come out as 0.10000000149011612
  // instead of 0.1. to_chars adds no terminating zero, so the string is built up to res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

PdfWriter::PdfWriter() {
  // The second line's high bytes tell transfer tools that the file is binary.
  append_text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfWriter::append_text(std::string_view text) {
  // The size is tested before appending, so a chunk may pass the mark: 65,000 bytes plus a text of
  // 1,000 makes 66,000, and the next text opens a new chunk.
  if (chunks_.empty() || chunks_.back().size() > (1u << 16)) {
    chunks_.emplace_back();
    chunks_.back().reserve(1u << 16);
  }
  chunks_.back().insert(chunks_.back().end(), text.begin(), text.end());
  offset_ += text.size();
}

void PdfWriter::add_object(std::uint32_t number, std::string_view body) {
  if (offsets_.size() <= number) offsets_.resize(static_cast<std::size_t>(number) + 1, 0);
  // Taken before any text is added, so it points at the object's number. The 15-byte file header
  // comes first, which leaves 0 free to mean "not written".
  offsets_[number] = offset_;
  append_text(std::to_string(number) + " 0 obj\n");
  append_text(body);
  append_text("\nendobj\n");
}

void PdfWriter::add_stream_object(std::uint32_t number, std::string_view dict_entries,
                                  std::vector<std::uint8_t> data) {
  std::vector<std::vector<std::uint8_t>> pieces;
  pieces.push_back(std::move(data));
  add_stream_object(number, dict_entries, std::move(pieces));
}

void PdfWriter::add_stream_object(std::uint32_t number, std::string_view dict_entries,
                                  std::vector<std::vector<std::uint8_t>> pieces) {
  if (offsets_.size() <= number) offsets_.resize(static_cast<std::size_t>(number) + 1, 0);
  offsets_[number] = offset_;
  std::uint64_t length = 0;
  for (const auto& piece : pieces) length += piece.size();
  std::string head = std::to_string(number) + " 0 obj\n<< ";
  head += dict_entries;
  if (!dict_entries.empty()) head += ' ';
  head += "/Length " + std::to_string(length) + " >>\nstream\n";
  append_text(head);
  for (auto& piece : pieces) {
    // The size must be read before the move empties the piece.
    offset_ += piece.size();
    chunks_.push_back(std::move(piece));
  }
  // Otherwise text could be appended to a small stream's own buffer and make it grow.
  chunks_.emplace_back();  // text after a stream starts a fresh chunk
  append_text("\nendstream\nendobj\n");
}

void PdfWriter::finish(std::uint32_t root) {
  const std::uint64_t xref_offset = offset_;
  // Entry 0 heads the free list and is present even without objects. With objects 1 and 3 written,
  // count is 4 and object 2 is listed as free.
  const std::size_t count = offsets_.empty() ? 1 : offsets_.size();
  std::string xref = "xref\n0 " + std::to_string(count) + "\n";
  xref += "0000000000 65535 f\r\n";
  for (std::size_t n = 1; n < count; ++n) {
    if (offsets_[n] == 0) {
      xref += "0000000000 00000 f\r\n";
    } else {
      xref += ten_digits(offsets_[n]) + " 00000 n\r\n";
    }
  }
  xref += "trailer\n<< /Size " + std::to_string(count) + " /Root " + std::to_string(root) + " 0 R >>\n";
  xref += "startxref\n" + std::to_string(xref_offset) + "\n%%EOF\n";
  append_text(xref);
}

std::vector<std::uint8_t> PdfWriter::bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(offset_));
  for (const auto& chunk : chunks_) out.insert(out.end(), chunk.begin(), chunk.end());
  return out;
}

Status PdfWriter::write_to_file(const std::filesystem::path& path) const {
  auto file = OutputFile::create(path);
  if (!file) return make_error(file.error());
  for (const auto& chunk : chunks_) {
    if (auto st = file->write_all(chunk); !st) return st;
  }
  return file->close();
}

Status PdfWriter::drain_to(OutputFile& file) {
  for (const auto& chunk : chunks_) {
    if (auto st = file.write_all(chunk); !st) return st;
  }
  // Reached only when every chunk was written. After a failure all of them are still held,
  // including those already in the file, so calling again would write these twice.
  chunks_.clear();
  return {};
}

}  // namespace vantrel
