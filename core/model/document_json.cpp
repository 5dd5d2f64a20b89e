// JSON of the project, page, balloon tail and artwork records, and the whole document.
#include "model/document_json.h"

#include "model/record_fields_json.h"

namespace vantrel {
namespace record_json {
namespace {

// A key's place in its table is both the index handed to the field lambda and its bit in the seen
// mask, so the table and the switch in the matching read function must change together: "bend"
// stands at 5 and is read by case 5.
constexpr std::string_view kTailKeys[] = {"id", "anchor", "length", "width", "isReversed", "bend", "tip", "style"};
constexpr std::string_view kArtworkKeys[] = {"shape", "textHex", "gradientEndHex", "shadow", "nextBalloonId",
                                             "bridgeBend"};
constexpr std::string_view kPageKeys[] = {"id", "name", "width", "height", "backgroundHex",
                                          "backgroundGradientEndHex", "texture", "elements", "bleed",
                                          "safeAreaInset"};
constexpr std::string_view kProjectKeys[] = {"formatVersion", "id", "title", "createdAt", "modifiedAt", "pages"};

// Every tail key has a missing-key value, so a tail array of any length up to 8 reads.
constexpr RecordLayout kTail{"struct ComicBalloonTail", "struct ComicBalloonTail with 8 elements", kTailKeys, 0};
// The last member marks the keys that have no missing-key value. Here that is "shape" alone; the
// other artwork keys may be left out.
constexpr RecordLayout kArtwork{"struct ComicArtwork", "struct ComicArtwork with 6 elements", kArtworkKeys, bit(0)};
// Only "id" and "name" are required of a page.
constexpr RecordLayout kPage{"struct ComicPage", "struct ComicPage with 10 elements", kPageKeys, bit(0) | bit(1)};
// Bit 0 is left out, so a project without "formatVersion" still reads and keeps the default of
// ComicProject; the other five keys must be there.
constexpr RecordLayout kProject{"struct ComicProject", "struct ComicProject with 6 elements", kProjectKeys,
                              bit(1) | bit(2) | bit(3) | bit(4) | bit(5)};

}  // namespace

// Fills a local tail and moves it to out only after the whole record has been read, so out is
// untouched on a fault. The other record readers here work the same way.
bool read_tail(JsonReader& r, ComicBalloonTail& out) {
  ComicBalloonTail t;
  // Holds r and t by reference, so it must not outlive this call.
  auto field = [&](int i) {
    switch (i) {
      case 0: return read_uuid(r, t.id);
      case 1: return r.read_double(t.anchor);
      case 2: return r.read_double(t.length);
      case 3: return r.read_double(t.width);
      case 4: return r.read_bool(t.isReversed);
      case 5: return r.read_double(t.bend);
      case 6: return read_optional(r, t.tip, read_point);
      // The lambda gives read_enum a fixed enum type, since the bare name does not say which one
      // is meant.
      case 7: return read_optional(r, t.style, [](JsonReader& rr, TailStyle& s) { return read_enum(rr, s); });
      default: return false;
    }
  };
  // Must start at zero: the bits set during the read are what tells a tail with an id from one
  // without.
  std::uint64_t seen = 0;
  if (!read_record(r, kTail, field, seen)) return false;
  if (!(seen & bit(0))) t.id = Uuid::random_v4();  // a tail without id gets a new one at every read
  out = std::move(t);
  return true;
}

bool read_artwork(JsonReader& r, ComicArtwork& out) {
  // Starts from the defaults of ComicArtwork, which stay in every field whose key is absent.
  ComicArtwork a;
  auto field = [&](int i) {
    switch (i) {
      case 0: return read_enum(r, a.shape);
      case 1: return r.read_string(a.textHex);
      case 2: return read_optional(r, a.gradientEndHex, read_text);
      case 3: return r.read_bool(a.shadow);
      // The link is read as a bare id; nothing here checks that an element with that id exists.
      case 4: return read_optional(r, a.nextBalloonId, read_uuid);
      case 5: return r.read_double(a.bridgeBend);
      default: return false;
    }
  };
  std::uint64_t seen = 0;
  if (!read_record(r, kArtwork, field, seen)) return false;
  out = std::move(a);
  return true;
}

bool read_page(JsonReader& r, ComicPage& out) {
  ComicPage p;
  auto field = [&](int i) {
    switch (i) {
      case 0: return read_uuid(r, p.id);
      case 1: return r.read_string(p.name);
      case 2: return r.read_double(p.width);
      case 3: return r.read_double(p.height);
      case 4: return r.read_string(p.backgroundHex);
      case 5: return read_optional(r, p.backgroundGradientEndHex, read_text);
      case 6: return read_optional(r, p.texture, [](JsonReader& rr, PageTexture& t) { return read_enum(rr, t); });
      // Pages nest through read_list: each array item goes to read_element, and a fault there
      // fails the page and in turn the project.
      case 7: return read_list(r, p.elements, read_element);
      case 8: return read_optional(r, p.bleed, read_double);
      case 9: return read_optional(r, p.safeAreaInset, read_double);
      default: return false;
    }
  };
  std::uint64_t seen = 0;
  if (!read_record(r, kPage, field, seen)) return false;
  out = std::move(p);
  return true;
}

bool read_project(JsonReader& r, ComicProject& out) {
  ComicProject p;
  auto field = [&](int i) {
    switch (i) {
      case 0: return r.read_u32(p.formatVersion);
      case 1: return read_uuid(r, p.id);
      case 2: return r.read_string(p.title);
      case 3: return read_timestamp(r, p.createdAt);
      case 4: return read_timestamp(r, p.modifiedAt);
      // An item that read_page rejects fails the whole project, so no project comes back with some
      // of its pages missing.
      case 5: return read_list(r, p.pages, read_page);
      default: return false;
    }
  };
  std::uint64_t seen = 0;
  if (!read_record(r, kProject, field, seen)) return false;
  out = std::move(p);
  return true;
}

}  // namespace record_json

// Writes the keys in the order of kTailKeys. The id is always written, so a tail saved once keeps
// its id on later reads instead of getting a random one.
void serialize_comic_balloon_tail(const ComicBalloonTail& t, JsonWriter& w) {
  w.begin_object();
  w.key("id");
  record_json::write_uuid(w, t.id);
  w.key("anchor");
  w.value_number(t.anchor);
  w.key("length");
  w.value_number(t.length);
  w.key("width");
  w.value_number(t.width);
  w.key("isReversed");
  w.value_bool(t.isReversed);
  w.key("bend");
  w.value_number(t.bend);
  if (t.tip) {
    w.key("tip");
    serialize_canvas_point(*t.tip, w);
  }
  if (t.style) {
    w.key("style");
    record_json::write_enum(w, *t.style);
  }
  w.end_object();
}

void serialize_comic_artwork(const ComicArtwork& a, JsonWriter& w) {
  w.begin_object();
  w.key("shape");
  record_json::write_enum(w, a.shape);
  w.key("textHex");
  w.value_string(a.textHex);
  if (a.gradientEndHex) {
    w.key("gradientEndHex");
    w.value_string(*a.gradientEndHex);
  }
  // Stands between two optional keys to keep the order of kArtworkKeys.
  w.key("shadow");
  w.value_bool(a.shadow);
  if (a.nextBalloonId) {
    w.key("nextBalloonId");
    record_json::write_uuid(w, *a.nextBalloonId);
  }
  w.key("bridgeBend");
  w.value_number(a.bridgeBend);
  w.end_object();
}

void serialize_comic_page(const ComicPage& p, JsonWriter& w) {
  w.begin_object();
  w.key("id");
  record_json::write_uuid(w, p.id);
  w.key("name");
  w.value_string(p.name);
  w.key("width");
  w.value_number(p.width);
  w.key("height");
  w.value_number(p.height);
  w.key("backgroundHex");
  w.value_string(p.backgroundHex);
  if (p.backgroundGradientEndHex) {
    w.key("backgroundGradientEndHex");
    w.value_string(*p.backgroundGradientEndHex);
  }
  if (p.texture) {
    w.key("texture");
    record_json::write_enum(w, *p.texture);
  }
  // Written even when the page is empty, as an empty array, unlike the optional keys around it.
  w.key("elements");
  w.begin_array();
  for (const auto& e : p.elements) serialize_comic_element(e, w);
  w.end_array();
  if (p.bleed) {
    w.key("bleed");
    w.value_number(*p.bleed);
  }
  if (p.safeAreaInset) {
    w.key("safeAreaInset");
    w.value_number(*p.safeAreaInset);
  }
  w.end_object();
}

void serialize_comic_project(const ComicProject& p, JsonWriter& w) {
  w.begin_object();
  w.key("formatVersion");
  w.value_uint(p.formatVersion);
  w.key("id");
  record_json::write_uuid(w, p.id);
  w.key("title");
  w.value_string(p.title);
  w.key("createdAt");
  record_json::write_timestamp(w, p.createdAt);
  w.key("modifiedAt");
  record_json::write_timestamp(w, p.modifiedAt);
  // Always written, because kProject requires the key on reading: a project without pages must
  // still carry an empty array to be opened again.
  w.key("pages");
  w.begin_array();
  for (const auto& page : p.pages) serialize_comic_page(page, w);
  w.end_array();
  w.end_object();
}

std::string write_document_json(const ComicProject& project) {
  std::string out;
  // The writer puts its text straight into out, which is declared first so that it outlives the
  // writer.
  JsonWriter w(out, JsonWriter::Style::Pretty);
  serialize_comic_project(project, w);
  return out;
}

Result<ComicProject> read_document_json(std::string_view text) {
  JsonReader r(text);
  ComicProject project;
  // The order matters: finish() runs only after a good read and then rejects anything but white
  // space after the project, so a valid object followed by a stray "x" is an error.
  bool ok = record_json::read_project(r, project) && r.finish();
  // When only finish() fails, project is already filled; ok is what marks the result as a failure.
  return record_json::to_result(r, ok, std::move(project));
}

// Builds one public reader for a record type from its bool reader in record_json. Unlike
// read_document_json it does not call finish(), so the caller can go on reading after the value,
// for instance inside a larger array.
#define VANTREL_DESERIALIZE(Type, fn, reader)       \
  Result<Type> fn(JsonReader& r) {                  \
    Type value;                                     \
    bool ok = record_json::reader(r, value);        \
    return record_json::to_result(r, ok, std::move(value)); \
  }
// ComicElement is not in this list; its reader is written out beside its key table in
// element_json.cpp.
VANTREL_DESERIALIZE(CanvasPoint, deserialize_canvas_point, read_point)
VANTREL_DESERIALIZE(CanvasSize, deserialize_canvas_size, read_size)
VANTREL_DESERIALIZE(CanvasRect, deserialize_canvas_rect, read_rect)
VANTREL_DESERIALIZE(ComicBalloonTail, deserialize_comic_balloon_tail, read_tail)
VANTREL_DESERIALIZE(ComicArtwork, deserialize_comic_artwork, read_artwork)
VANTREL_DESERIALIZE(ComicPage, deserialize_comic_page, read_page)
VANTREL_DESERIALIZE(ComicProject, deserialize_comic_project, read_project)
#undef VANTREL_DESERIALIZE

}  // namespace vantrel
