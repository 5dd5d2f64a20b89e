// Shared machinery of the document records' JSON code: the two-form record
// reader (object with exact key matching, duplicates and missing fields; array
// in declaration order), typed field readers (UUIDs, timestamps, enumerations,
// optional values) and their writers. Used by the *_json.cpp files here.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "model/records.h"
#include "util/result.h"

namespace vantrel::record_json {

// One record's keys in declaration order and which of them a reader requires.
struct RecordLayout {
  std::string_view name;        // expecting text for a wrong type, e.g. "struct ComicPage"
  std::string_view with_count;  // e.g. "struct ComicPage with 10 elements"
  std::span<const std::string_view> keys;
  std::uint64_t required = 0;   // bit i: keys[i] is required
};

constexpr std::uint64_t bit(int index) { return std::uint64_t{1} << index; }

// Index of `key` in the record's key table, trying `hint` first (members usually come in order); -1 if none.
int find_key(const RecordLayout& layout, std::string_view key, int hint);

bool fail_duplicate(JsonReader& r, std::string_view key);
bool fail_missing(JsonReader& r, std::string_view key);
bool fail_invalid_length(JsonReader& r, int count, std::string_view with_count);

// Reads one record in either form. `read_field(i)` reads the value of key i at the reader's
// position. On success `seen` holds a bit per key that was given (null included).
template <class ReadField>
bool read_record(JsonReader& r, const RecordLayout& layout, ReadField&& read_field, std::uint64_t& seen) {
  seen = 0;
  const int count = static_cast<int>(layout.keys.size());
  JsonReader::Next next = r.peek();
  if (next == JsonReader::Next::Object) {
    if (!r.begin_object()) return false;
    std::string_view key;
    int hint = 0;
    while (r.next_member(key)) {
      int index = find_key(layout, key, hint);
      if (index < 0) {
        if (!r.skip_value()) return false;
        continue;
      }
      if (seen & bit(index)) return fail_duplicate(r, key);
      seen |= bit(index);
      if (!read_field(index)) return false;
      hint = index + 1;
    }
    if (r.failed()) return false;
    if (std::uint64_t missing = layout.required & ~seen)
      return fail_missing(r, layout.keys[static_cast<std::size_t>(std::countr_zero(missing))]);
    return true;
  }
  if (next == JsonReader::Next::Array) {
    if (!r.begin_array()) return false;
    int i = 0;
    for (; i < count; ++i) {
      if (!r.next_item()) {
        if (r.failed()) return false;
        // Ended early: fine unless a required field is still to come.
        if (std::uint64_t missing = layout.required & ~(bit(i) - 1))
          return fail_invalid_length(r, std::countr_zero(missing), layout.with_count);
        return true;
      }
      if (!read_field(i)) return false;
      seen |= bit(i);
    }
    if (r.next_item()) return r.fail("trailing characters");
    return !r.failed();
  }
  return r.fail_invalid_type(layout.name);
}

// ---- Typed values
bool read_uuid(JsonReader& r, Uuid& out);
bool read_timestamp(JsonReader& r, UtcTimestamp& out);
// Enumerations: a JSON name, or {"name": null}; `code` is the index in `names`.
bool read_enum_code(JsonReader& r, std::span<const std::string_view> names, std::size_t& code);

template <class E>
bool read_enum(JsonReader& r, E& out) {
  std::size_t code = 0;
  if (!read_enum_code(r, EnumInfo<E>::names, code)) return false;
  out = static_cast<E>(code);
  return true;
}

// An optional value: null is absent, anything else is read by `read(r, value)`.
template <class T, class Read>
bool read_optional(JsonReader& r, std::optional<T>& out, Read&& read) {
  if (r.consume_null()) {
    out.reset();
    return true;
  }
  if (r.failed()) return false;
  T value{};
  if (!read(r, value)) return false;
  out = std::move(value);
  return true;
}

inline bool read_double(JsonReader& r, double& out) { return r.read_double(out); }
inline bool read_text(JsonReader& r, std::string& out) { return r.read_string(out); }
inline bool read_flag(JsonReader& r, bool& out) { return r.read_bool(out); }
inline bool read_i32(JsonReader& r, std::int32_t& out) { return r.read_i32(out); }

// A JSON array whose items are read by `read(r, item)`.
template <class T, class Read>
bool read_list(JsonReader& r, std::vector<T>& out, Read&& read) {
  out.clear();
  if (!r.begin_array()) return false;
  while (r.next_item()) {
    out.emplace_back();
    if (!read(r, out.back())) return false;
  }
  return !r.failed();
}

// ---- Records (bool forms of the public deserialize_* functions)
bool read_point(JsonReader& r, CanvasPoint& out);
bool read_size(JsonReader& r, CanvasSize& out);
bool read_rect(JsonReader& r, CanvasRect& out);
bool read_tail(JsonReader& r, ComicBalloonTail& out);
bool read_artwork(JsonReader& r, ComicArtwork& out);
bool read_element(JsonReader& r, ComicElement& out);
bool read_page(JsonReader& r, ComicPage& out);
bool read_project(JsonReader& r, ComicProject& out);

// The public Result form of a bool reader: the value, or the reader's message.
template <class T>
Result<T> to_result(const JsonReader& r, bool ok, T&& value) {
  if (!ok) return make_error(r.error());
  return std::move(value);
}

// ---- Writers of typed values
void write_uuid(JsonWriter& w, const Uuid& id);
void write_timestamp(JsonWriter& w, const UtcTimestamp& time);

template <class E>
void write_enum(JsonWriter& w, E value) {
  w.value_string(enum_json_name(value));
}

}  // namespace vantrel::record_json
