// JSON of ComicElement: the 47 keys in order (1-11 always written, 12-47 when
// present), the object and array reading forms, and the compact fingerprint text.
#include "model/document_json.h"
#include "model/record_fields_json.h"

namespace vantrel {
namespace record_json {
namespace {

// Indexes count from 0 while the groups below count from 1: "imageStoragePath" is key 12 but index
// 11. An index is also the case number in read_element_field and a bit in the 64-bit seen mask, so
// the table has room for at most 64 keys.
constexpr std::string_view kElementKeys[] = {
    "id", "kind", "frame", "text", "fillHex", "strokeHex", "strokeWidth", "cornerRadius", "rotationDegrees",
    "opacity", "isLocked",
    // 12-28
    "imageStoragePath", "assetIdentifier", "imageContentMode", "imageScale", "imageOffsetX", "imageOffsetY",
    "imageFilter", "imageFilterIntensity", "instantAlphaEnabled", "instantAlphaTolerance", "imageExposure",
    "imageContrast", "imageSaturation", "imageWarmth", "imageRotationQuarterTurns", "imageFlipHorizontal",
    "imageFlipVertical",
    // 29-36
    "fontName", "fontSize", "lineHeightMultiplier", "balloonTailAnchor", "balloonTailLength", "balloonTailWidth",
    "balloonTailReversed", "balloonTails",
    // 37-47
    "clipsToPanel", "artwork", "fillPattern", "strokeStyle", "decorativeCapEnabled", "letteringMode",
    "letteringWarp", "glyphTiltDegrees", "letteringShear", "letteringDepth", "freeformPoints"};
// Catches a key added or dropped without changing the count. It does not notice two keys that
// changed places; that would send each value to the wrong field.
static_assert(std::size(kElementKeys) == kComicElementKeyCount);

// Only "id", "kind" and "frame" are required. The 47 in the message is plain text, so it has to be
// changed by hand along with the key count.
constexpr RecordLayout kElement{"struct ComicElement", "struct ComicElement with 47 elements", kElementKeys,
                              bit(0) | bit(1) | bit(2)};

template <class E>
bool read_opt_enum(JsonReader& r, std::optional<E>& out) {
  // Inside the lambda the type of v is known, which lets read_enum pick the right name table; E
  // itself is deduced from the optional field.
  return read_optional(r, out, [](JsonReader& rr, E& v) { return read_enum(rr, v); });
}

// Reads the value of one key into its field. A new key needs an entry in kElementKeys, a case here
// with the same index, and a line at the same place in serialize_comic_element. For example
// "fontSize" is entry 29, case 29, and is written right after "fontName".
bool read_element_field(JsonReader& r, int index, ComicElement& e) {
  switch (index) {
    case 0: return read_uuid(r, e.id);
    case 1: return read_enum(r, e.kind);
    case 2: return read_rect(r, e.frame);
    case 3: return r.read_string(e.text);
    case 4: return r.read_string(e.fillHex);
    case 5: return r.read_string(e.strokeHex);
    case 6: return r.read_double(e.strokeWidth);
    case 7: return r.read_double(e.cornerRadius);
    case 8: return r.read_double(e.rotationDegrees);
    case 9: return r.read_double(e.opacity);
    case 10: return r.read_bool(e.isLocked);
    // From here on the fields are optional. An absent key leaves the field empty, and the writer
    // then leaves the key out again, so saving an old file does not add keys to its elements.
    case 11: return read_optional(r, e.imageStoragePath, read_text);
    case 12: return read_optional(r, e.assetIdentifier, read_text);
    case 13: return read_opt_enum(r, e.imageContentMode);
    case 14: return read_optional(r, e.imageScale, read_double);
    case 15: return read_optional(r, e.imageOffsetX, read_double);
    case 16: return read_optional(r, e.imageOffsetY, read_double);
    case 17: return read_opt_enum(r, e.imageFilter);
    case 18: return read_optional(r, e.imageFilterIntensity, read_double);
    case 19: return read_optional(r, e.instantAlphaEnabled, read_flag);
    case 20: return read_optional(r, e.instantAlphaTolerance, read_double);
    case 21: return read_optional(r, e.imageExposure, read_double);
    case 22: return read_optional(r, e.imageContrast, read_double);
    case 23: return read_optional(r, e.imageSaturation, read_double);
    case 24: return read_optional(r, e.imageWarmth, read_double);
    // The one whole-number field of the element; it is read as a 32-bit integer and written with
    // value_int.
    case 25: return read_optional(r, e.imageRotationQuarterTurns, read_i32);
    case 26: return read_optional(r, e.imageFlipHorizontal, read_flag);
    case 27: return read_optional(r, e.imageFlipVertical, read_flag);
    case 28: return read_optional(r, e.fontName, read_text);
    case 29: return read_optional(r, e.fontSize, read_double);
    case 30: return read_optional(r, e.lineHeightMultiplier, read_double);
    case 31: return read_optional(r, e.balloonTailAnchor, read_double);
    case 32: return read_optional(r, e.balloonTailLength, read_double);
    case 33: return read_optional(r, e.balloonTailWidth, read_double);
    case 34: return read_optional(r, e.balloonTailReversed, read_flag);
    // An absent list and an empty list must stay apart: resolve_balloon_tails builds a tail from
    // cases 31 to 34 only when the list is absent, while an empty list means a balloon without
    // tails.
    case 35:
      return read_optional(r, e.balloonTails, [](JsonReader& rr, std::vector<ComicBalloonTail>& tails) {
        return read_list(rr, tails, read_tail);
      });
    case 36: return read_optional(r, e.clipsToPanel, read_flag);
    case 37: return read_optional(r, e.artwork, read_artwork);
    case 38: return read_opt_enum(r, e.fillPattern);
    case 39: return read_opt_enum(r, e.strokeStyle);
    case 40: return read_optional(r, e.decorativeCapEnabled, read_flag);
    case 41: return read_opt_enum(r, e.letteringMode);
    case 42: return read_optional(r, e.letteringWarp, read_double);
    case 43: return read_optional(r, e.glyphTiltDegrees, read_double);
    case 44: return read_optional(r, e.letteringShear, read_double);
    case 45: return read_optional(r, e.letteringDepth, read_double);
    // Each item is read by read_point, so a fault in one point fails the whole element.
    case 46:
      return read_optional(r, e.freeformPoints, [](JsonReader& rr, std::vector<CanvasPoint>& points) {
        return read_list(rr, points, read_point);
      });
    // The table gives indexes 0 to 46 only, so this is reached just when the table has grown
    // without a matching case.
    default: return false;
  }
}

}  // namespace

// Reads into a local element, so out keeps its old value when any field fails. read_page uses this
// as its item reader, as does the list reader below.
bool read_element(JsonReader& r, ComicElement& out) {
  ComicElement e;
  std::uint64_t seen = 0;
  // The lambda adds r and e to the index, turning read_element_field into the one-argument
  // callback that read_record takes.
  if (!read_record(r, kElement, [&](int i) { return read_element_field(r, i, e); }, seen)) return false;
  out = std::move(e);
  return true;
}

}  // namespace record_json

namespace {

// Tests presence, not value: a present 0.0 is written, and an empty optional writes neither key
// nor value. The key must not go out alone, since a key without a value is not valid JSON.
void write_number_key(JsonWriter& w, std::string_view key, const std::optional<double>& v) {
  if (!v) return;
  w.key(key);
  w.value_number(*v);
}

// A present false is written as false, so it stays distinct from an absent key after the next
// read.
void write_bool_key(JsonWriter& w, std::string_view key, const std::optional<bool>& v) {
  if (!v) return;
  w.key(key);
  w.value_bool(*v);
}

void write_text_key(JsonWriter& w, std::string_view key, const std::optional<std::string>& v) {
  if (!v) return;
  w.key(key);
  w.value_string(*v);
}

// Same rule for enums: a present None value is still written under its JSON name "none".
template <class E>
void write_enum_key(JsonWriter& w, std::string_view key, const std::optional<E>& v) {
  if (!v) return;
  w.key(key);
  record_json::write_enum(w, *v);
}

}  // namespace

// Writes the keys in the order of kElementKeys. The compact text goes through here too, so moving,
// adding or renaming a key also changes the fingerprint of elements that did not change
// themselves.
void serialize_comic_element(const ComicElement& e, JsonWriter& w) {
  w.begin_object();
  w.key("id");
  record_json::write_uuid(w, e.id);
  w.key("kind");
  record_json::write_enum(w, e.kind);
  w.key("frame");
  serialize_canvas_rect(e.frame, w);
  w.key("text");
  w.value_string(e.text);
  w.key("fillHex");
  w.value_string(e.fillHex);
  w.key("strokeHex");
  w.value_string(e.strokeHex);
  w.key("strokeWidth");
  w.value_number(e.strokeWidth);
  w.key("cornerRadius");
  w.value_number(e.cornerRadius);
  w.key("rotationDegrees");
  w.value_number(e.rotationDegrees);
  w.key("opacity");
  w.value_number(e.opacity);
  w.key("isLocked");
  w.value_bool(e.isLocked);

  // From here on each key depends on its optional field, so the number of keys varies from element
  // to element.
  write_text_key(w, "imageStoragePath", e.imageStoragePath);
  write_text_key(w, "assetIdentifier", e.assetIdentifier);
  write_enum_key(w, "imageContentMode", e.imageContentMode);
  write_number_key(w, "imageScale", e.imageScale);
  write_number_key(w, "imageOffsetX", e.imageOffsetX);
  write_number_key(w, "imageOffsetY", e.imageOffsetY);
  write_enum_key(w, "imageFilter", e.imageFilter);
  write_number_key(w, "imageFilterIntensity", e.imageFilterIntensity);
  write_bool_key(w, "instantAlphaEnabled", e.instantAlphaEnabled);
  write_number_key(w, "instantAlphaTolerance", e.instantAlphaTolerance);
  write_number_key(w, "imageExposure", e.imageExposure);
  write_number_key(w, "imageContrast", e.imageContrast);
  write_number_key(w, "imageSaturation", e.imageSaturation);
  write_number_key(w, "imageWarmth", e.imageWarmth);
  // Written out by hand because the helpers above do not cover integers.
  if (e.imageRotationQuarterTurns) {
    w.key("imageRotationQuarterTurns");
    w.value_int(*e.imageRotationQuarterTurns);
  }
  write_bool_key(w, "imageFlipHorizontal", e.imageFlipHorizontal);
  write_bool_key(w, "imageFlipVertical", e.imageFlipVertical);
  write_text_key(w, "fontName", e.fontName);
  write_number_key(w, "fontSize", e.fontSize);
  write_number_key(w, "lineHeightMultiplier", e.lineHeightMultiplier);
  write_number_key(w, "balloonTailAnchor", e.balloonTailAnchor);
  write_number_key(w, "balloonTailLength", e.balloonTailLength);
  write_number_key(w, "balloonTailWidth", e.balloonTailWidth);
  write_bool_key(w, "balloonTailReversed", e.balloonTailReversed);
  // A present but empty list is written as an empty array, which keeps its meaning of "no tails"
  // through a save.
  if (e.balloonTails) {
    w.key("balloonTails");
    w.begin_array();
    for (const auto& tail : *e.balloonTails) serialize_comic_balloon_tail(tail, w);
    w.end_array();
  }
  write_bool_key(w, "clipsToPanel", e.clipsToPanel);
  if (e.artwork) {
    w.key("artwork");
    serialize_comic_artwork(*e.artwork, w);
  }
  write_enum_key(w, "fillPattern", e.fillPattern);
  write_enum_key(w, "strokeStyle", e.strokeStyle);
  write_bool_key(w, "decorativeCapEnabled", e.decorativeCapEnabled);
  write_enum_key(w, "letteringMode", e.letteringMode);
  write_number_key(w, "letteringWarp", e.letteringWarp);
  write_number_key(w, "glyphTiltDegrees", e.glyphTiltDegrees);
  write_number_key(w, "letteringShear", e.letteringShear);
  write_number_key(w, "letteringDepth", e.letteringDepth);
  // Points are written in list order, which the reader restores.
  if (e.freeformPoints) {
    w.key("freeformPoints");
    w.begin_array();
    for (const auto& p : *e.freeformPoints) serialize_canvas_point(p, w);
    w.end_array();
  }
  w.end_object();
}

// Appends without clearing, so a caller that reuses the string must empty it first or the new text
// follows the old.
void write_element_compact_json(const ComicElement& element, std::string& out) {
  JsonWriter w(out, JsonWriter::Style::Compact);
  serialize_comic_element(element, w);
}

// Does not check what follows the value, so the reader can stand in the middle of a larger text.
Result<ComicElement> deserialize_comic_element(JsonReader& r) {
  ComicElement e;
  bool ok = record_json::read_element(r, e);
  return record_json::to_result(r, ok, std::move(e));
}

Result<std::vector<ComicElement>> deserialize_comic_element_list(JsonReader& r) {
  std::vector<ComicElement> list;
  bool ok = record_json::read_list(r, list, record_json::read_element);
  // The list may already hold the elements read before the fault; they are dropped so that nothing
  // partial is passed on.
  if (!ok) list.clear();
  return record_json::to_result(r, ok, std::move(list));
}

}  // namespace vantrel
