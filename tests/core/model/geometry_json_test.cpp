#include <gtest/gtest.h>

#include "model/document_json.h"
#include "model/record_fields_json.h"

namespace vantrel {
namespace {

template <class E>
std::string read_enum_text(std::string_view text, E& out) {
  JsonReader r(text);
  if (record_json::read_enum(r, out) && r.finish()) return "";
  return r.error();
}

TEST(EnumJson, FormsAndFaults) {
  ImageContentMode mode{};
  EXPECT_EQ(read_enum_text(R"({"fit": null})", mode), "");
  EXPECT_EQ(mode, ImageContentMode::Fit);
  EXPECT_EQ(read_enum_text(R"("Fit")", mode), "unknown variant `Fit`, expected `fill` or `fit` at line 1 column 5");

  BalloonShape shape{};
  EXPECT_EQ(read_enum_text(R"("Oval")", shape),
            "unknown variant `Oval`, expected one of `oval`, `rounded`, `rough`, `thought`, `burst`, `impact`, "
            "`box`, `slant`, `cut`, `headline` at line 1 column 6");
  EXPECT_EQ(read_enum_text(R"("h\u0065adline")", shape), "");
  EXPECT_EQ(shape, BalloonShape::Headline);
  EXPECT_EQ(read_enum_text("3", shape), "expected value at line 1 column 0");
  EXPECT_EQ(read_enum_text("null", shape), "expected value at line 1 column 0");
  EXPECT_EQ(read_enum_text("[\"oval\"]", shape), "expected value at line 1 column 0");
  EXPECT_NE(read_enum_text(R"({"oval": 1})", shape), "");
  EXPECT_NE(read_enum_text(R"({"oval": null, "box": null})", shape), "");
  EXPECT_NE(read_enum_text(R"({})", shape), "");

  LetteringMode lettering{};
  EXPECT_EQ(read_enum_text(R"("Path")", lettering),
            "unknown variant `Path`, expected one of `block`, `multiline`, `path` at line 1 column 6");
}

TEST(EnumJson, WrittenAsJsonNames) {
  std::string out;
  JsonWriter w(out, JsonWriter::Style::Compact);
  w.begin_array();
  record_json::write_enum(w, StrokeStyle::DoubleLine);
  record_json::write_enum(w, PageTexture::RadialSwirl);
  record_json::write_enum(w, ImageFilter::EdgeWork);
  w.end_array();
  EXPECT_EQ(out, R"(["doubleLine","radialSwirl","edgeWork"])");
}

TEST(GeometryJson, ObjectAndArrayForms) {
  struct Case {
    std::string_view text;
    const char* error;  // empty: reads as (10, 20)
  };
  const Case cases[] = {
      {"[10, 20]", ""},
      {R"({"x": 10, "y": 20})", ""},
      {R"({"y": 20, "x": 1e1, "z": [{"deep": [1, 2]}]})", ""},
      {"[10]", "invalid length 1, expected struct CanvasPoint with 2 elements at line 1 column 4"},
      {"[]", "invalid length 0, expected struct CanvasPoint with 2 elements at line 1 column 2"},
      {"[10, 20, 30]", "trailing characters at line 1 column 9"},
      {"[10, 20,]", "trailing comma at line 1 column 9"},
      {R"({"x": 1})", "missing field `y` at line 1 column 8"},
      {R"({})", "missing field `x` at line 1 column 2"},
      {R"({"x": 1, "x": 2, "y": 3})", "duplicate field `x` at line 1 column 13"},
      {R"({"x": null, "y": 3})", "invalid type: null, expected f64 at line 1 column 10"},
      {R"({"x": "1", "y": 3})", "invalid type: string \"1\", expected f64 at line 1 column 9"},
      {"7", "invalid type: integer `7`, expected struct CanvasPoint at line 1 column 1"},
      {R"({"x": 1e400, "y": 3})", "invalid value: floating point `1e400`, expected a finite f64 at line 1 column 11"},
  };
  for (const auto& c : cases) {
    JsonReader r(c.text);
    Result<CanvasPoint> p = deserialize_canvas_point(r);
    if (*c.error == 0) {
      ASSERT_TRUE(p) << c.text << ": " << p.error();
      EXPECT_TRUE(r.finish());
      EXPECT_EQ(p->y, 20.0) << c.text;
      EXPECT_EQ(p->x, 10.0) << c.text;
    } else {
      ASSERT_FALSE(p) << c.text;
      EXPECT_EQ(p.error(), c.error) << c.text;
    }
  }
}

TEST(GeometryJson, RectMissingKeysInTableOrder) {
  JsonReader a(R"({"size": {"width": 10, "height": 5}})");
  EXPECT_EQ(deserialize_canvas_rect(a).error(), "missing field `origin` at line 1 column 36");
  JsonReader b(R"({"origin": [1, 2], "size": {"height": 5}})");
  EXPECT_EQ(deserialize_canvas_rect(b).error(), "missing field `width` at line 1 column 40");
  JsonReader c(R"([[1, 2]])");
  EXPECT_EQ(deserialize_canvas_rect(c).error(),
            "invalid length 1, expected struct CanvasRect with 2 elements at line 1 column 8");
  JsonReader d(R"([[1, 2], [3, 4]])");
  Result<CanvasRect> rect = deserialize_canvas_rect(d);
  ASSERT_TRUE(rect);
  EXPECT_EQ(*rect, (CanvasRect{{1, 2}, {3, 4}}));

  std::string out;
  JsonWriter w(out);
  serialize_canvas_rect(*rect, w);
  EXPECT_EQ(out,
            "{\n  \"origin\": {\n    \"x\": 1.0,\n    \"y\": 2.0\n  },\n  \"size\": {\n    \"width\": 3.0,\n"
            "    \"height\": 4.0\n  }\n}");
}

}  // namespace
}  // namespace vantrel
