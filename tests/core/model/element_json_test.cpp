/*
 * Checks how a single element, a list of elements and a point are read from and written to JSON,
 * below the level of the whole document. Elements are read from a string by a helper that also
 * demands the end of the input, and written in the compact form, which has no spaces or line
 * breaks outside strings. The tests fix which keys may be missing or null, which values pass
 * through unchanged, and the exact messages with their columns. Both the object form and the array
 * form of an element are covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/document_json.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The part before the extra members is 117 characters long, so they start at column 120 after the
// comma and space; "text": 5, for example, ends at column 128. Pass members without a leading
// comma. The origin is an object and the size an array, so both forms of a pair are read each
// time.
std::string element_object(std::string_view extra_members) {
  std::string text = "{\"id\": \"" + std::string(kId) +
                     "\", \"kind\": \"panel\", \"frame\": {\"origin\": {\"x\": 1, \"y\": 2}, \"size\": [3, 4]}";
  if (!extra_members.empty()) text += ", " + std::string(extra_members);
  return text + "}";
}

Result<ComicElement> read_element(std::string_view text) {
  JsonReader r(text);
  Result<ComicElement> e = deserialize_comic_element(r);
  // Reading an element stops at its end, so anything after it is noticed only by finish. That is
  // asked only after a successful read, which leaves the first error in place.
  if (e && !r.finish()) return make_error(r.error());
  return e;
}

std::string compact(const ComicElement& e) {
  std::string out;
  write_element_compact_json(e, out);
  return out;
}

TEST(ElementJson, MinimalElementTakesMissingKeyValuesAndWritesKeys1To11) {
  Result<ComicElement> e = read_element(element_object(""));
  ASSERT_TRUE(e) << e.error();
  EXPECT_EQ(e->id.to_string(), kId);
  EXPECT_EQ(e->kind, ElementKind::Panel);
  EXPECT_EQ(e->frame, (CanvasRect{{1, 2}, {3, 4}}));
  EXPECT_EQ(e->text, "");
  EXPECT_EQ(e->fillHex, "#FFFFFF");
  EXPECT_EQ(e->strokeHex, "#1F2328");
  EXPECT_EQ(e->strokeWidth, 2.0);
  EXPECT_EQ(e->cornerRadius, 12.0);
  EXPECT_EQ(e->rotationDegrees, 0.0);
  EXPECT_EQ(e->opacity, 1.0);
  EXPECT_FALSE(e->isLocked);
  // Apart from id and frame this is an untouched struct, so the comparison ties the values used
  // for missing keys to the struct's own starting values, the kind Panel included. Changing one
  // side alone breaks this.
  ComicElement expected;
  expected.id = e->id;
  expected.frame = e->frame;
  EXPECT_EQ(*e, expected);
  EXPECT_EQ(compact(*e), "{\"id\":\"" + std::string(kId) +
                             "\",\"kind\":\"panel\",\"frame\":{\"origin\":{\"x\":1.0,\"y\":2.0},\"size\":{\"width\":"
                             "3.0,\"height\":4.0}},\"text\":\"\",\"fillHex\":\"#FFFFFF\",\"strokeHex\":\"#1F2328\","
                             "\"strokeWidth\":2.0,\"cornerRadius\":12.0,\"rotationDegrees\":0.0,\"opacity\":1.0,"
                             "\"isLocked\":false}");

  // An array of exactly id, kind and frame reads the same.
  Result<ComicElement> a = read_element("[\"" + std::string(kId) + "\", \"panel\", [[1, 2], [3, 4]]]");
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, *e);
  test::save_corpus("document_json", "element_array_form.json", "[\"" + std::string(kId) + "\", \"panel\"]");
}

// Pins the messages for a bad element. A key counts as seen even when its value was null, so
// imageFilter given as null and then as "noir" is a duplicate. A duplicate is reported at the
// colon after the second key, before its value is looked at. Key names are case-sensitive, so "ID"
// does not supply id.
TEST(ElementJson, ReadFaults) {
  const std::string id = "\"" + std::string(kId) + "\"";
  // Eleven values are spelled out here because none of these keys accepts null. The loop adds 37
  // nulls, 48 values in all: 36 fill the optional keys up to 47, and the last is one too many.
  std::string values48 = "[" + id + R"(, "panel", [[0, 0], [1, 1]], "", "#FFFFFF", "#1F2328", 2, 12, 0, 1, false)";
  for (int i = 11; i < 48; ++i) values48 += ", null";
  values48 += "]";
  struct Case {
    std::string text;
    const char* error;
  };
  // The first 47 values of the long array end at column 328, and the comma that leads to the 48th
  // is refused at 330. 2147483648 is one above the largest 32-bit integer, and 1.0 is refused for
  // an integer key although it is whole. An array must hold at least id, kind and frame; after
  // these it may stop, but a null in place of text still fails.
  const Case cases[] = {
      {R"({"frame": [[0, 0], [1, 1]]})", "missing field `id` at line 1 column 27"},
      {"{\"id\": " + id + R"(, "kind": "panel"})", "missing field `frame` at line 1 column 63"},
      {"{\"ID\": " + id + R"(, "kind": "panel", "frame": [[0, 0], [1, 1]]})", "missing field `id` at line 1 column 90"},
      {element_object(R"("fillHex": "#000000", "fillHex": "#000000")"), "duplicate field `fillHex` at line 1 column 151"},
      {element_object(R"("imageFilter": null, "imageFilter": "noir")"),
       "duplicate field `imageFilter` at line 1 column 154"},
      {element_object(R"("strokeWidth": null)"), "invalid type: null, expected f64 at line 1 column 138"},
      {element_object(R"("text": 5)"), "invalid type: integer `5`, expected a string at line 1 column 128"},
      {element_object(R"("imageRotationQuarterTurns": 1.0)"),
       "invalid type: floating point `1.0`, expected i32 at line 1 column 151"},
      {element_object(R"("imageRotationQuarterTurns": 2147483648)"),
       "invalid value: integer `2147483648`, expected i32 at line 1 column 158"},
      {element_object(R"("isLocked": 0)"), "invalid type: integer `0`, expected a boolean at line 1 column 132"},
      {element_object(R"("kind": "panel")"), "duplicate field `kind` at line 1 column 126"},
      {R"({"id": "nope", "kind": "panel"})", "UUID parsing failed: invalid length: expected length 32, 36, 38 or 45, "
                                             "found 4 at line 1 column 13"},
      {element_object(R"("balloonTails": {})"), "invalid type: map, expected a sequence at line 1 column 136"},
      {element_object(R"("freeformPoints": [[0, 0], [1]])"),
       "invalid length 1, expected struct CanvasPoint with 2 elements at line 1 column 149"},
      {"[]", "invalid length 0, expected struct ComicElement with 47 elements at line 1 column 2"},
      {"[" + id + "]", "invalid length 1, expected struct ComicElement with 47 elements at line 1 column 40"},
      {"[" + id + ", \"panel\"]", "invalid length 2, expected struct ComicElement with 47 elements at line 1 column 49"},
      {"[" + id + ", \"panel\", [[0, 0], [1, 1]], null]", "invalid type: null, expected a string at line 1 column 72"},
      {values48, "trailing characters at line 1 column 330"},
      {"[" + id + ", \"panel\", [[0, 0], [1, 1]],]", "trailing comma at line 1 column 68"},
      {"\"panel\"", "invalid type: string \"panel\", expected struct ComicElement at line 1 column 7"},
      {"null", "invalid type: null, expected struct ComicElement at line 1 column 4"},
  };
  for (const auto& c : cases) {
    Result<ComicElement> e = read_element(c.text);
    ASSERT_FALSE(e) << c.text;
    EXPECT_EQ(e.error(), c.error) << c.text;
  }
  test::save_corpus("document_json", "element_48_values.json", values48);
}

// Values are kept as they come: seven quarter turns are not reduced to three, and an opacity of 5
// and a stroke width of -3 are not clamped. Unknown keys are dropped, "FillHex" among them, since
// case matters. An enumeration may also be given as an object with one key and null, as
// letteringMode shows.
TEST(ElementJson, OptionalKeysNullUnknownAndPreserved) {
  Result<ComicElement> e = read_element(element_object(
      R"("imageScale": null, "FillHex": "#000000", "extra": {"a": [1, {"b": [[[]]]}], "c": "\u0041"},)"
      R"( "imageRotationQuarterTurns": 7, "balloonTails": [], "balloonTailAnchor": 0.5, "balloonTailLength": 0.3,)"
      R"( "balloonTailWidth": 0.2, "balloonTailReversed": true, "assetIdentifier": "star", "clipsToPanel": false,)"
      R"( "decorativeCapEnabled": true, "letteringMode": {"path": null}, "opacity": 5.0, "strokeWidth": -3.0)"));
  ASSERT_TRUE(e) << e.error();
  EXPECT_FALSE(e->imageScale);
  EXPECT_EQ(e->fillHex, "#FFFFFF");
  EXPECT_EQ(e->imageRotationQuarterTurns, 7);
  ASSERT_TRUE(e->balloonTails);
  // An empty list of tails is kept apart from no list, and is written back as [].
  EXPECT_TRUE(e->balloonTails->empty());
  EXPECT_EQ(e->letteringMode, LetteringMode::Path);
  const std::string text = compact(*e);
  // A null optional key is not remembered as null: it becomes unset and disappears from the text.
  EXPECT_EQ(text.find("imageScale"), std::string::npos);
  EXPECT_EQ(text.find("FillHex"), std::string::npos);
  EXPECT_EQ(text.find("extra"), std::string::npos);
  EXPECT_NE(text.find(R"("strokeWidth":-3.0,)"), std::string::npos);
  EXPECT_NE(text.find(R"("opacity":5.0,)"), std::string::npos);
  // Keys are written in the order of the format, not of the input: balloonTails was read before
  // the single tail keys but comes out after them.
  EXPECT_NE(text.find(
                R"("imageRotationQuarterTurns":7,"balloonTailAnchor":0.5,"balloonTailLength":0.3,"balloonTailWidth":0.2,)"
                R"("balloonTailReversed":true,"balloonTails":[],"clipsToPanel":false,"decorativeCapEnabled":true,)"
                R"("letteringMode":"path"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("assetIdentifier":"star")"), std::string::npos);
  // Read back from the compact text: the same element.
  Result<ComicElement> again = read_element(text);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, *e);
}

TEST(ElementJson, SameEnumerationTextReadsPerKey) {
  Result<ComicElement> e = read_element(element_object(
      R"("fillPattern": "halftone", "imageFilter": "halftone", "strokeStyle": "rough", "artwork": {"shape": "rough"})"));
  ASSERT_TRUE(e) << e.error();
  // The same word stands for different numbers depending on the key: "halftone" is 1 as a fill
  // pattern and 6 as an image filter. A shared table of names would mix them up.
  EXPECT_EQ(static_cast<int>(*e->fillPattern), 1);
  EXPECT_EQ(static_cast<int>(*e->imageFilter), 6);
  EXPECT_EQ(e->strokeStyle, StrokeStyle::Rough);
  EXPECT_EQ(e->artwork->shape, BalloonShape::Rough);
  // The helper already supplies a kind, so the error is about the repeat; the capital P is never
  // judged.
  EXPECT_EQ(read_element(element_object(R"("kind": "Panel")")).error().rfind("duplicate field `kind`", 0), 0u);
  // Names of values are case-sensitive too, and the message lists those accepted. Column 144 is
  // the closing quote of "Halftone".
  EXPECT_EQ(read_element(element_object(R"("fillPattern": "Halftone")")).error(),
            "unknown variant `Halftone`, expected one of `none`, `halftone`, `speedlines`, `crosshatch`, `paper` at "
            "line 1 column 144");
}

// Covers the numbers that are awkward to write and shows that picture bytes stay out of the text.
TEST(ElementJson, CompactNumbersAndImageBytes) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.rotationDegrees = std::nan("");
  e.imageOffsetX = 1e20;
  e.imageScale = 0.000001;
  // Written as a subtraction because 2147483648 on its own does not fit a 32-bit int, so the
  // smallest value cannot be formed by negating it in that type.
  e.imageRotationQuarterTurns = -2147483647 - 1;
  const std::string text = compact(e);
  EXPECT_NE(text.find(R"("rotationDegrees":null,)"), std::string::npos);
  EXPECT_NE(text.find(R"("imageScale":1e-6,"imageOffsetX":1e+20,)"), std::string::npos);
  EXPECT_NE(text.find(R"("imageRotationQuarterTurns":-2147483648)"), std::string::npos);
  // The element's strings are empty or free of spaces, so any space found would come from the
  // formatting.
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);

  ComicElement with_bytes = e;
  with_bytes.imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
  // The bytes in imageData leave no mark on the text, so two elements that differ only there
  // cannot be told apart by it.
  EXPECT_EQ(compact(with_bytes), text);
  // Differences only between non-finite numbers give the same text; any other difference does not.
  ComicElement inf = e;
  inf.rotationDegrees = INFINITY;
  // NaN and infinity are both written as null, so these two elements share one text although their
  // rotations differ.
  EXPECT_EQ(compact(inf), text);
  ComicElement other = e;
  other.imageScale = 0.000002;
  EXPECT_NE(compact(other), text);

  // The null rotation cannot be read back: that key is not optional.
  Result<ComicElement> back = read_element(text);
  ASSERT_FALSE(back);
  EXPECT_EQ(back.error().rfind("invalid type: null, expected f64", 0), 0u) << back.error();
}

TEST(ElementJson, PointCompactText) {
  // Starts with a character already in place to show that the function appends and does not clear
  // the string.
  std::string out = "x";
  write_point_compact_json(0.5, -0.0, out);
  // The minus sign of negative zero is kept.
  EXPECT_EQ(out, R"(x{"x":0.5,"y":-0.0})");
}

// The list reader returns either all the elements or one error; elements read before the fault are
// not handed out.
TEST(ElementJson, ListStopsAtFirstFailingElement) {
  const std::string id = "\"" + std::string(kId) + "\"";
  {
    // Puts an object and an array side by side, since the form is chosen separately for each
    // element.
    const std::string text = std::string("[") + element_object("") + ", [" + id + ", \"sticker\", [[0,0],[1,1]]]]";
    JsonReader r(text);
    Result<std::vector<ComicElement>> list = deserialize_comic_element_list(r);
    ASSERT_TRUE(list) << list.error();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].kind, ElementKind::Sticker);
  }
  {
    const std::string text = std::string("[") + element_object("") + ", {\"id\": " + id + "}]";
    JsonReader r(text);
    Result<std::vector<ComicElement>> list = deserialize_comic_element_list(r);
    ASSERT_FALSE(list);
    // The column counts from the start of the whole text, not of the element. The bracket and the
    // first element take 119 characters, and the second element's closing brace is character 167.
    // Its frame is missing as well, but kind comes first.
    EXPECT_EQ(list.error(), "missing field `kind` at line 1 column 167");
  }
  {
    JsonReader r("[]");
    Result<std::vector<ComicElement>> list = deserialize_comic_element_list(r);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
  }
  {
    JsonReader r("{}");
    EXPECT_EQ(deserialize_comic_element_list(r).error(), "invalid type: map, expected a sequence at line 1 column 1");
  }
}

}  // namespace
}  // namespace vantrel
