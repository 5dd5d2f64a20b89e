// The document's JSON form: the pretty text of a whole project, its reader
// (object and array record forms, exact record-rule messages with their
// position), the per-record readers and writers, and the compact element text
// that the canvas hashes as an element's fingerprint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/json_reader.h"
#include "json/json_writer.h"
#include "model/records.h"
#include "util/result.h"

namespace vantrel {

// ---- Whole documents. Pure; any thread may call them on its own data.
// Pretty UTF-8 text, no byte-order mark, no final line break. Cannot fail:
// non-finite floats are written as null.
std::string write_document_json(const ComicProject& project);
// The whole text must be one project value followed only by white space.
// The error is the fault's text plus " at line L column C".
Result<ComicProject> read_document_json(std::string_view text);

// ---- Writers at a writer's position, in its style (pretty or compact).
// Keys in declaration order; absent optional keys are left out; imageData is never written.
void serialize_canvas_point(const CanvasPoint& point, JsonWriter& w);
void serialize_canvas_size(const CanvasSize& size, JsonWriter& w);
void serialize_canvas_rect(const CanvasRect& rect, JsonWriter& w);
void serialize_comic_balloon_tail(const ComicBalloonTail& tail, JsonWriter& w);
void serialize_comic_artwork(const ComicArtwork& artwork, JsonWriter& w);
void serialize_comic_element(const ComicElement& element, JsonWriter& w);
void serialize_comic_page(const ComicPage& page, JsonWriter& w);
void serialize_comic_project(const ComicProject& project, JsonWriter& w);

// ---- Compact element text: no white space, same keys and value text as the
// document. Appends to `out`; the same element always gives the same bytes.
void write_element_compact_json(const ComicElement& element, std::string& out);
void write_point_compact_json(double x, double y, std::string& out);

// ---- Readers at a reader's position. Each reads one value in the object or
// array form; on a fault the reader keeps the message (reader.error()) and the
// Result carries the same text. Nothing partial is returned.
Result<CanvasPoint> deserialize_canvas_point(JsonReader& r);
Result<CanvasSize> deserialize_canvas_size(JsonReader& r);
Result<CanvasRect> deserialize_canvas_rect(JsonReader& r);
Result<ComicBalloonTail> deserialize_comic_balloon_tail(JsonReader& r);
Result<ComicArtwork> deserialize_comic_artwork(JsonReader& r);
Result<ComicElement> deserialize_comic_element(JsonReader& r);
// A JSON array of elements; the first element that fails fails the list.
Result<std::vector<ComicElement>> deserialize_comic_element_list(JsonReader& r);
Result<ComicPage> deserialize_comic_page(JsonReader& r);
Result<ComicProject> deserialize_comic_project(JsonReader& r);

}  // namespace vantrel
