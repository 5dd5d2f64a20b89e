// PdfWriter: a small PDF object writer. The caller numbers the objects itself and may write them in
// any order; the writer adds the header, the cross-reference table and the trailer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/output_file.h"
#include "util/result.h"

namespace vantrel {

class PdfWriter {
 public:
  PdfWriter();

  // An object whose body is PDF text ("<< /Type /Catalog ... >>").
  void add_object(std::uint32_t number, std::string_view body);
  // A stream object: `dict_entries` go inside the stream dictionary before the /Length the writer adds.
  // The data is moved in as it is, so large pictures are never copied.
  void add_stream_object(std::uint32_t number, std::string_view dict_entries, std::vector<std::uint8_t> data);
  // The same with the data in pieces, written one after the other.
  void add_stream_object(std::uint32_t number, std::string_view dict_entries,
                         std::vector<std::vector<std::uint8_t>> pieces);

  // Appends the cross-reference table and the trailer naming `root` as the catalog. Object numbers
  // between 1 and the highest used that were never written are listed as free. Call once.
  void finish(std::uint32_t root);

  // The whole document, in order; valid after finish().
  std::vector<std::uint8_t> bytes() const;
  std::uint64_t size() const { return offset_; }
  // Creates or replaces `path` with the document; the error is the system's description.
  Status write_to_file(const std::filesystem::path& path) const;
  // Writes what was added since the last drain to `file` and lets it go, so a long document is
  // streamed out object by object; bytes() and write_to_file() then hold only what came after.
  // Offsets keep counting from the start of the document.
  Status drain_to(OutputFile& file);

 private:
  void append_text(std::string_view text);

  std::vector<std::vector<std::uint8_t>> chunks_;  // the document as written, piece by piece
  std::vector<std::uint64_t> offsets_;             // by object number; 0 = not written
  std::uint64_t offset_ = 0;                       // bytes written so far
};

// A number as PDF text: the shortest decimal form that reads back to the same 32-bit float, never with
// an exponent (612 as "612", 595.5 as "595.5"). A value that is not finite is written as 0.
std::string pdf_number(float value);

}  // namespace vantrel
