// JsonWriter: a streaming JSON writer straight into a caller's string, in the
// pretty layout of the program's files (two-space indentation, "key": value,
// empty containers as {} and []) or in the compact form with no white space.
// Strings are escaped minimally (\" \\ \b \t \n \f \r, \u00xx for the other
// control characters; '/' and non-ASCII bytes raw); numbers use json_number.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Appends `text` as a quoted, escaped JSON string.
void append_json_string(std::string& out, std::string_view text);

// Usage: begin_object(); key("a"); value(1.0); key("b"); begin_array(); ... end_array(); end_object();
// The writer trusts its caller to pair begin/end and to give a key before each member value; it
// produces no final line break. It cannot fail.
class JsonWriter {
 public:
  enum class Style : std::uint8_t { Pretty, Compact };

  // Appends to `out`, which must outlive the writer.
  explicit JsonWriter(std::string& out, Style style = Style::Pretty);

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The key of the next object member.
  void key(std::string_view name);

  void value_string(std::string_view text);
  void value_number(double value);  // null when not finite
  void value_int(std::int64_t value);
  void value_uint(std::uint64_t value);
  void value_bool(bool value);
  void value_null();
  // Appends already-formatted JSON text as one value (the caller vouches for it).
  void value_raw(std::string_view json);

  Style style() const { return style_; }
  std::string& out() { return out_; }

 private:
  void before_value();
  void newline_indent(std::size_t level);
  void open(char bracket);
  void close(char bracket);

  std::string& out_;
  Style style_;
  bool after_key_ = false;
  // One entry per open container: whether it has received a member yet.
  std::vector<bool> has_items_;
};

}  // namespace vantrel
