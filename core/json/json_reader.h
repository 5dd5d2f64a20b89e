// JsonReader: a streaming pull reader over UTF-8 JSON text (RFC 8259), with no
// document tree. Callers walk objects and arrays member by member and read
// typed values straight into their records; unknown values are skipped
// iteratively at any depth. The first fault is kept as the reader's error,
// "<what> at line L column C" (lines from 1; the column is the number of bytes
// consumed on that line), and every later call fails at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class JsonReader {
 public:
  // Nesting limit of the containers a caller opens (the root is level 1);
  // skipped values are not limited.
  static constexpr int kMaxDepth = 127;

  enum class Next : std::uint8_t { Object, Array, String, Number, True, False, Null, End, Invalid };

  // Reads `text`, which must outlive the reader.
  explicit JsonReader(std::string_view text);

  // What the next value starts with, after white space (space, tab, LF, CR). Consumes nothing.
  Next peek();

  // ---- Containers
  // Pattern:  if (!r.begin_object()) return false;
  //           std::string_view key;
  //           while (r.next_member(key)) { ...read or skip the value... }
  //           if (r.failed()) return false;
  // begin_* fail with "invalid type: ..., expected a map / a sequence" on another value, and
  // with "recursion limit exceeded" beyond kMaxDepth.
  bool begin_object();
  // Reads the next key and its colon; false at the closing brace (consumed) or on a fault.
  // The key is unescaped; it stays valid until the next call on the reader.
  bool next_member(std::string_view& key);
  bool begin_array();
  // True when another value follows (its separator consumed); false at the closing bracket
  // (consumed) or on a fault ("trailing comma" for a comma right before it).
  bool next_item();

  // ---- Values. Each consumes one value; on a wrong type it fails with
  // "invalid type: <found>, expected <what>" naming the value found.
  bool read_string(std::string& out);
  // The same without a copy: `out` views the input (or an internal buffer when the string has
  // escapes) and stays valid until the next call on the reader.
  bool read_string_view(std::string_view& out);
  // Any JSON number; refuses one that does not fit a finite double
  // ("invalid value: ..., expected a finite f64"); a number too small for a double reads as zero.
  bool read_double(double& out);
  // A whole number without fraction or exponent within [min, max]; otherwise
  // "invalid type" (a fraction) or "invalid value: integer `N`, expected <what>".
  bool read_integer(std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view what);
  bool read_u32(std::uint32_t& out);
  bool read_i32(std::int32_t& out);
  bool read_bool(bool& out);
  // Consumes a null and returns true when one is next; otherwise consumes nothing.
  bool consume_null();
  // Skips one well-formed value of any depth, without recursion.
  bool skip_value();
  // Succeeds when only white space remains, otherwise fails with "trailing characters".
  bool finish();

  // ---- Faults
  // Records `message` at the current position (unless a fault is already kept); returns false.
  bool fail(std::string_view message);
  // Consumes the value ahead and fails with "invalid type: <found>, expected <expected>".
  bool fail_invalid_type(std::string_view expected);
  bool failed() const { return failed_; }
  // The kept message with its position, empty while nothing failed.
  const std::string& error() const { return error_; }

  std::size_t offset() const { return pos_; }
  int depth() const { return depth_; }

 private:
  void skip_ws();
  bool scan_string(std::string* out, std::string_view* view);
  bool scan_number(std::string_view& token, bool& is_integer);
  bool scan_literal(std::string_view word);
  bool enter();
  std::string describe_value();

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool first_ = false;  // just opened a container: no separator before its first item
  bool failed_ = false;
  std::string error_;
  std::string key_buffer_;
};

}  // namespace vantrel
