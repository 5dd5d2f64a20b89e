/*
 * Turns single JSON values into ids, timestamps and enumeration codes, and back into text. The
 * readers check the kind of the next value before taking it, return false after recording a
 * message on the reader, and set their output only on success, so callers can pass a failure
 * straight up. The key lookup and the fail helpers serve the record reader template, which decides
 * when a key is duplicate or missing.
 */
#include "model/record_fields_json.h"

#include "json/timestamp_text.h"
#include "json/uuid_text.h"

namespace vantrel::record_json {

int find_key(const RecordLayout& layout, std::string_view key, int hint) {
  const int count = static_cast<int>(layout.keys.size());
  // read_record passes the index after the last matched key, so keys in declaration order match on
  // the first comparison. After the last key the hint equals count, hence the bound check before
  // indexing.
  if (hint < count && layout.keys[static_cast<std::size_t>(hint)] == key) return hint;
  for (int i = 0; i < count; ++i)
    if (layout.keys[static_cast<std::size_t>(i)] == key) return i;
  return -1;
}

bool fail_duplicate(JsonReader& r, std::string_view key) {
  // Returns the result of fail, so a caller can record the message and leave in one statement.
  return r.fail("duplicate field `" + std::string(key) + "`");
}

bool fail_missing(JsonReader& r, std::string_view key) {
  return r.fail("missing field `" + std::string(key) + "`");
}

bool fail_invalid_length(JsonReader& r, int count, std::string_view with_count) {
  return r.fail("invalid length " + std::to_string(count) + ", expected " + std::string(with_count));
}

bool read_uuid(JsonReader& r, Uuid& out) {
  // Checked first so that a number or object is reported as a wrong type rather than as a
  // malformed UUID.
  if (r.peek() != JsonReader::Next::String) return r.fail_invalid_type("a UUID string");
  std::string_view text;
  if (!r.read_string_view(text)) return false;
  Result<Uuid> id = parse_uuid_text(text);
  if (!id) return r.fail("UUID parsing failed: " + id.error());
  out = *id;
  return true;
}

bool read_timestamp(JsonReader& r, UtcTimestamp& out) {
  if (r.peek() != JsonReader::Next::String)
    return r.fail_invalid_type("an RFC 3339 formatted date and time string");
  std::string_view text;
  if (!r.read_string_view(text)) return false;
  Result<UtcTimestamp> time = parse_rfc3339(text);
  if (!time) return r.fail(time.error());
  out = *time;
  return true;
}

namespace {

std::string expected_variants(std::span<const std::string_view> names) {
  std::string out;
  // Two names read "`a` or `b`"; any other count reads "one of `a`, `b`, `c`".
  if (names.size() == 2) {
    out += '`';
    out += names[0];
    out += "` or `";
    out += names[1];
    out += '`';
    return out;
  }
  out += "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += "`";
    out += names[i];
    out += "`";
  }
  return out;
}

bool match_variant(JsonReader& r, std::span<const std::string_view> names, std::string_view text,
                   std::size_t& code) {
  // The comparison is exact, including case, and the position found becomes the enumerator's value
  // in read_enum. The names must therefore stand in enumerator order.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) {
      code = i;
      return true;
    }
  return r.fail("unknown variant `" + std::string(text) + "`, expected " + expected_variants(names));
}

}  // namespace

bool read_enum_code(JsonReader& r, std::span<const std::string_view> names, std::size_t& code) {
  switch (r.peek()) {
    case JsonReader::Next::String: {
      std::string_view text;
      return r.read_string_view(text) && match_variant(r, names, text, code);
    }
    case JsonReader::Next::Object: {
      // {"name": null}: exactly one member whose value is null.
      if (!r.begin_object()) return false;
      std::string_view key;
      // False means either an empty object or a reader failure; failed() tells them apart, so an
      // earlier message is not replaced.
      if (!r.next_member(key)) return r.failed() ? false : r.fail("expected value");
      if (!match_variant(r, names, key, code)) return false;
      if (!r.consume_null()) return r.failed() ? false : r.fail_invalid_type("unit variant");
      // A second member is an error even if its name is valid. Without one, failed() still
      // separates a proper end from broken input.
      if (r.next_member(key)) return r.fail("expected `}`");
      return !r.failed();
    }
    case JsonReader::Next::End: return r.fail("EOF while parsing a value");
    default: return r.fail("expected value");
  }
}

void write_uuid(JsonWriter& w, const Uuid& id) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Exactly 36 characters of text and two quotes.
  char buf[38];
  std::size_t n = 0;
  buf[n++] = '"';
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) buf[n++] = '-';
    buf[n++] = kHex[id.bytes[i] >> 4];
    buf[n++] = kHex[id.bytes[i] & 0xF];
  }
  buf[n++] = '"';
  // The quotes are already in the buffer, and hex digits and hyphens need no escaping, so the text
  // goes out raw.
  w.value_raw(std::string_view(buf, n));
}

void write_timestamp(JsonWriter& w, const UtcTimestamp& time) {
  std::string text = "\"";
  append_rfc3339(text, time);
  text.push_back('"');
  w.value_raw(text);
}

}  // namespace vantrel::record_json
