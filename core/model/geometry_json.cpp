// JSON of CanvasPoint, CanvasSize and CanvasRect: both keys required, object or array form.
#include "model/document_json.h"
#include "model/record_fields_json.h"

namespace vantrel {
namespace record_json {
namespace {

// The position in each table is the index handed to the field readers below and the order of the
// array form, so reordering the keys would swap the values.
constexpr std::string_view kPointKeys[] = {"x", "y"};
constexpr std::string_view kSizeKeys[] = {"width", "height"};
constexpr std::string_view kRectKeys[] = {"origin", "size"};

// Both low bits set makes both keys required: {"x": 3} fails with a missing `y`, and [3] fails
// with invalid length 1.
constexpr RecordLayout kPoint{"struct CanvasPoint", "struct CanvasPoint with 2 elements", kPointKeys, 0b11};
constexpr RecordLayout kSize{"struct CanvasSize", "struct CanvasSize with 2 elements", kSizeKeys, 0b11};
constexpr RecordLayout kRect{"struct CanvasRect", "struct CanvasRect with 2 elements", kRectKeys, 0b11};

}  // namespace

// Reads into a local and assigns at the end, so a failed read leaves out unchanged. The object
// {"x": 3, "y": 4} and the array [3, 4] give the same point.
bool read_point(JsonReader& r, CanvasPoint& out) {
  CanvasPoint p;
  std::uint64_t seen = 0;
  if (!read_record(r, kPoint, [&](int i) { return r.read_double(i == 0 ? p.x : p.y); }, seen)) return false;
  out = p;
  return true;
}

bool read_size(JsonReader& r, CanvasSize& out) {
  CanvasSize s;
  std::uint64_t seen = 0;
  if (!read_record(r, kSize, [&](int i) { return r.read_double(i == 0 ? s.width : s.height); }, seen)) return false;
  out = s;
  return true;
}

bool read_rect(JsonReader& r, CanvasRect& out) {
  CanvasRect rect;
  std::uint64_t seen = 0;
  // Each nested record picks its own form, so [[0, 0], {"width": 10, "height": 5}] is a valid
  // rectangle.
  auto field = [&](int i) { return i == 0 ? read_point(r, rect.origin) : read_size(r, rect.size); };
  if (!read_record(r, kRect, field, seen)) return false;
  out = rect;
  return true;
}

}  // namespace record_json

void serialize_canvas_point(const CanvasPoint& point, JsonWriter& w) {
  w.begin_object();
  w.key("x");
  w.value_number(point.x);
  w.key("y");
  w.value_number(point.y);
  w.end_object();
}

void serialize_canvas_size(const CanvasSize& size, JsonWriter& w) {
  w.begin_object();
  w.key("width");
  w.value_number(size.width);
  w.key("height");
  w.value_number(size.height);
  w.end_object();
}

// Writes the object form at both levels, with keys in the order of kRectKeys, so a later read
// finds each key at its hint.
void serialize_canvas_rect(const CanvasRect& rect, JsonWriter& w) {
  w.begin_object();
  w.key("origin");
  serialize_canvas_point(rect.origin, w);
  w.key("size");
  serialize_canvas_size(rect.size, w);
  w.end_object();
}

void write_point_compact_json(double x, double y, std::string& out) {
  JsonWriter w(out, JsonWriter::Style::Compact);
  serialize_canvas_point(CanvasPoint{x, y}, w);
}

}  // namespace vantrel
