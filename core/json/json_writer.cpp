/*
 * Builds JSON by appending to the caller's string as calls arrive, with no tree in between. Keys,
 * values and opening brackets all pass through before_value(), which picks the comma and
 * indentation from two pieces of state: a flag for a key awaiting its value, and a stack with one
 * entry per open container. open() pushes an entry and close() pops it, so the stack's size
 * doubles as the indentation level.
 */
#include "json/json_writer.h"

#include <charconv>

#include "json/json_number.h"

namespace vantrel {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters,
    // so the test needs the unsigned value.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

JsonWriter::JsonWriter(std::string& out, Style style) : out_(out), style_(style) {}

void JsonWriter::newline_indent(std::size_t level) {
  out_.push_back('\n');
  out_.append(level * 2, ' ');
}

// Separator and indentation before an array item or a member key; nothing after a key.
void JsonWriter::before_value() {
  // key() has already written this member's comma and indentation, so its value adds neither.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;
  if (has_items_.back()) out_.push_back(',');
  has_items_.back() = true;
  if (style_ == Style::Pretty) newline_indent(has_items_.size());
}

void JsonWriter::open(char bracket) {
  before_value();
  out_.push_back(bracket);
  has_items_.push_back(false);
}

void JsonWriter::close(char bracket) {
  bool had_items = !has_items_.empty() && has_items_.back();
  // Popping before indenting puts the closing bracket at the parent's level; had_items has to be
  // read first.
  if (!has_items_.empty()) has_items_.pop_back();
  if (had_items && style_ == Style::Pretty) newline_indent(has_items_.size());
  out_.push_back(bracket);
}

void JsonWriter::begin_object() { open('{'); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::begin_array() { open('['); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  if (style_ == Style::Pretty)
    out_ += ": ";
  else
    out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::value_string(std::string_view text) {
  before_value();
  append_json_string(out_, text);
}

void JsonWriter::value_number(double value) {
  before_value();
  append_json_number(out_, value);
}

void JsonWriter::value_int(std::int64_t value) {
  before_value();
  // The longest result, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
  // so r.ptr marks the end.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, r.ptr);
}

void JsonWriter::value_uint(std::uint64_t value) {
  before_value();
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, r.ptr);
}

void JsonWriter::value_bool(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void JsonWriter::value_null() {
  before_value();
  out_ += "null";
}

void JsonWriter::value_raw(std::string_view json) {
  before_value();
  out_ += json;
}

}  // namespace vantrel
