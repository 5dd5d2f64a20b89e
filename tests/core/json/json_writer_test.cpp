/*
 * Sends one sample document through the pretty and the compact layout, and checks string escaping
 * on its own. The caller gives a key before each object value and closes what it opens; the writer
 * adds commas, line breaks and indentation to the caller's string.
 */
#include "json/json_writer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Holds empty containers both as list items and as a member, because the pretty layout must keep
// them on one line as {} and [].
void write_sample(JsonWriter& w) {
  w.begin_object();
  w.key("a");
  w.value_number(1.0);
  w.key("list");
  w.begin_array();
  w.value_int(-7);
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.value_bool(true);
  w.end_array();
  w.key("empty");
  w.begin_array();
  w.end_array();
  w.key("n");
  w.value_null();
  w.key("u");
  w.value_uint(4294967295u);
  w.end_object();
}

TEST(JsonWriter, PrettyLayout) {
  std::string out;
  JsonWriter w(out);
  write_sample(w);
  EXPECT_EQ(out,
            "{\n"
            "  \"a\": 1.0,\n"
            "  \"list\": [\n"
            "    -7,\n"
            "    {},\n"
            "    [],\n"
            "    true\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"n\": null,\n"
            "  \"u\": 4294967295\n"
            "}");
}

TEST(JsonWriter, CompactHasNoWhiteSpace) {
  std::string out;
  JsonWriter w(out, JsonWriter::Style::Compact);
  write_sample(w);
  EXPECT_EQ(out, R"({"a":1.0,"list":[-7,{},[],true],"empty":[],"n":null,"u":4294967295})");
}

TEST(JsonWriter, StringEscapes) {
  struct Case {
    std::string_view text;
    const char* json;
  };
  const Case cases[] = {
      {"line\nquote\"", R"("line\nquote\"")"},
      {"back\\slash/", R"("back\\slash/")"},
      {"\b\t\f\r", R"("\b\t\f\r")"},
      {std::string_view("\x1b\x00\x1f", 3), R"("\u001b\u0000\u001f")"},
      {"é漫", "\"é漫\""},
      {"\x7f", "\"\x7f\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json);
  }
}

}  // namespace
}  // namespace vantrel
