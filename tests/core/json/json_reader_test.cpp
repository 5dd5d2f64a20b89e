/*
 * Drives a pull-style JSON reader in two ways: skipping a value checks the grammar alone, and
 * typed reads step through arrays and objects item by item. Calls return a bool, and after a
 * failure error() holds a message with line and column. The first fault stays in place, so later
 * calls fail without changing the message. After the value, finish() must be called, because that
 * is what catches trailing text. The tables compare whole messages, so a change of wording or
 * column shows up here.
 */
#include "json/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// Skips one value and requires the end of the text: the grammar alone.
std::string grammar_error(std::string_view text) {
  JsonReader r(text);
  // The && keeps finish() from running after a failed skip. An empty result means the text was
  // accepted.
  if (r.skip_value() && r.finish()) return "";
  return r.error();
}

// Columns count bytes from 1 within the current line, and a fault at a byte names that byte: in
// "[1,]" the bracket is column 4. At the end of the text the column is the number of bytes on that
// line, so empty input reports column 0. An end-of-text message names the innermost open
// container: in the two-line case the inner {} is already closed, which leaves the list. Malformed
// UTF-8, including overlong forms and encoded surrogates, is reported at the first byte of the
// sequence.
TEST(JsonReader, GrammarFaultsWithPosition) {
  struct Case {
    std::string_view text;
    const char* message;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"a\\qb\"", "invalid escape at line 1 column 4"},
      {"\"\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
      {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 7"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"01", "invalid number at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"+1", "expected value at line 1 column 1"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"nul1", "expected ident at line 1 column 4"},
      {"NaN", "expected value at line 1 column 1"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{\"a\":[1,\n{}", "EOF while parsing a list at line 2 column 2"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{\"a\":1}\n  x", "trailing characters at line 2 column 3"},
      {"\xef\xbb\xbf{}", "expected value at line 1 column 1"},
      {"[1]\f", "trailing characters at line 1 column 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(grammar_error(c.text), c.message) << c.text;
}

// Covers forms that a strict reader could easily refuse: negative zero, a signed exponent, an
// escaped slash, a surrogate pair, raw UTF-8 and white space on both sides of the value.
TEST(JsonReader, AcceptsWellFormedValues) {
  const std::string_view good[] = {
      "0", "-0", "1.5e+10", "-12.25E-3", "true", "false", "null", "\"\\u00e9\\ud83d\\ude00\\/\"", "[]", "{}",
      " \t\r\n[ 1 , {\"a\" : [ ] } ] ", "\"é漫😀\"",
  };
  for (auto text : good) EXPECT_EQ(grammar_error(text), "") << text;
}

// One call frame per level would exhaust the stack at a million levels, so the skip has to track
// nesting without recursing. It is also not held to kMaxDepth: 200 levels are skipped here, while
// the next test has begin_array refuse the same run of brackets.
TEST(JsonReader, SkipsDeepNestingWithoutRecursion) {
  for (std::size_t depth : {200u, 1'000'000u}) {
    std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(grammar_error(arrays), "");
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += '1';
    objects.append(depth, '}');
    EXPECT_EQ(grammar_error(objects), "");
  }
  // Unclosed: an error, not a crash.
  EXPECT_EQ(grammar_error(std::string(1'000'000, '[')), "EOF while parsing a list at line 1 column 1000000");
}

TEST(JsonReader, RecursionLimitOfBuiltContainers) {
  // The text has more brackets than the limit allows, so the refusal comes from the depth and not
  // from running out of input.
  std::string text = std::string(200, '[');
  JsonReader r(text);
  for (int i = 0; i < JsonReader::kMaxDepth; ++i) ASSERT_TRUE(r.begin_array()) << i;
  EXPECT_FALSE(r.begin_array());
  EXPECT_EQ(r.error(), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonReader, StringsAndKeysAreUnescaped) {
  JsonReader r(R"({"t\u0069tle": "a\"b\\c\nd\u00e9\ud83d\ude00", "plain": "x"})");
  ASSERT_TRUE(r.begin_object());
  // Keys come back as a view, so each one is compared before the next call on the reader.
  std::string_view key;
  ASSERT_TRUE(r.next_member(key));
  EXPECT_EQ(key, "title");
  std::string value;
  ASSERT_TRUE(r.read_string(value));
  EXPECT_EQ(value, "a\"b\\c\nd\xc3\xa9\xf0\x9f\x98\x80");
  ASSERT_TRUE(r.next_member(key));
  EXPECT_EQ(key, "plain");
  ASSERT_TRUE(r.read_string(value));
  EXPECT_EQ(value, "x");
  // False here marks the end of the object, and failed() is what tells this apart from a fault.
  EXPECT_FALSE(r.next_member(key));
  EXPECT_FALSE(r.failed());
  EXPECT_TRUE(r.finish());
}

// The comparison is exact, so the reader has to round to the nearest double. A number too small to
// represent is no error: 1e-400 reads as 0.0, unlike 1e400, which the fault table below rejects.
TEST(JsonReader, Doubles) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {{"612", 612.0}, {"0.1", 0.1}, {"-2.5e-3", -2.5e-3}, {"1E2", 100.0}, {"1e-400", 0.0},
                        {"1.7976931348623157e308", 1.7976931348623157e308}, {"4.9e-324", 4.9e-324}};
  for (const auto& c : cases) {
    JsonReader r(c.text);
    double v = -1;
    ASSERT_TRUE(r.read_double(v)) << c.text << r.error();
    EXPECT_EQ(v, c.value) << c.text;
  }
  JsonReader neg_tiny("-1e-400");
  double v = 1;
  ASSERT_TRUE(neg_tiny.read_double(v));
  // -0.0 == 0.0 is true, so signbit is needed to see that the minus sign survived the underflow.
  EXPECT_TRUE(v == 0.0 && std::signbit(v));
}

// A token of the wrong kind is an "invalid type", and one of the right kind but out of range is an
// "invalid value". So 4294967296, one above the u32 maximum, is a bad value, while 1.0 is a bad
// type for u32 even though it is whole. Scalars are read to their end before the fault, hence
// column 5 for 1e400; for an array or object the column is that of the opening bracket.
TEST(JsonReader, TypedValueFaults) {
  struct Case {
    std::string_view text;
    int kind;  // 0 double, 1 u32, 2 i32, 3 bool, 4 string, 5 int64
    const char* message;
  };
  const Case cases[] = {
      {"1e400", 0, "invalid value: floating point `1e400`, expected a finite f64 at line 1 column 5"},
      {"-1e400", 0, "invalid value: floating point `-1e400`, expected a finite f64 at line 1 column 6"},
      {"null", 0, "invalid type: null, expected f64 at line 1 column 4"},
      {"\"7\"", 0, "invalid type: string \"7\", expected f64 at line 1 column 3"},
      {"[1]", 0, "invalid type: sequence, expected f64 at line 1 column 1"},
      {"{}", 0, "invalid type: map, expected f64 at line 1 column 1"},
      {"true", 0, "invalid type: boolean `true`, expected f64 at line 1 column 4"},
      {"4294967296", 1, "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
      {"-1", 1, "invalid value: integer `-1`, expected u32 at line 1 column 2"},
      {"1.0", 1, "invalid type: floating point `1.0`, expected u32 at line 1 column 3"},
      {"1e3", 1, "invalid type: floating point `1e3`, expected u32 at line 1 column 3"},
      {"2147483648", 2, "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
      {"-2147483649", 2, "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"1", 3, "invalid type: integer `1`, expected a boolean at line 1 column 1"},
      {"false", 4, "invalid type: boolean `false`, expected a string at line 1 column 5"},
      {"-9223372036854775809", 5,
       "invalid value: integer `-9223372036854775809`, expected i64 at line 1 column 20"},
      {"99999999999999999999", 5, "invalid value: integer `99999999999999999999`, expected i64 at line 1 column 20"},
  };
  for (const auto& c : cases) {
    JsonReader r(c.text);
    double d;
    std::uint32_t u;
    std::int32_t i;
    std::int64_t l;
    bool b;
    std::string s;
    // Exactly one read runs per case, chosen by kind. The outputs stay uninitialized because
    // nothing looks at them after a failed read. The last argument of read_integer is the type
    // name that appears after "expected" in the message.
    bool ok = c.kind == 0   ? r.read_double(d)
              : c.kind == 1 ? r.read_u32(u)
              : c.kind == 2 ? r.read_i32(i)
              : c.kind == 3 ? r.read_bool(b)
              : c.kind == 4 ? r.read_string(s)
                            : r.read_integer(l, std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max(), "i64");
    EXPECT_FALSE(ok) << c.text;
    EXPECT_EQ(r.error(), c.message);
  }
}

// The limits themselves must be accepted, at both ends. next_item comes before each read, since it
// steps over the comma, and the && skips the read if there is no item.
TEST(JsonReader, IntegerBounds) {
  JsonReader a("[4294967295, 0, -2147483648, 2147483647, -9223372036854775808, -0]");
  ASSERT_TRUE(a.begin_array());
  std::uint32_t u = 0;
  std::int32_t i = 0;
  std::int64_t l = 0;
  ASSERT_TRUE(a.next_item() && a.read_u32(u));
  EXPECT_EQ(u, 4294967295u);
  ASSERT_TRUE(a.next_item() && a.read_u32(u));
  EXPECT_EQ(u, 0u);
  ASSERT_TRUE(a.next_item() && a.read_i32(i));
  EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
  ASSERT_TRUE(a.next_item() && a.read_i32(i));
  EXPECT_EQ(i, std::numeric_limits<std::int32_t>::max());
  // The range belongs to the caller: here it runs from the i64 minimum to 0, both included.
  ASSERT_TRUE(a.next_item() &&
              a.read_integer(l, std::numeric_limits<std::int64_t>::min(), 0, "i64"));
  EXPECT_EQ(l, std::numeric_limits<std::int64_t>::min());
  ASSERT_TRUE(a.next_item() && a.read_i32(i));
  EXPECT_EQ(i, 0);
  // The closing bracket ends the items, and only after that can finish() succeed.
  EXPECT_FALSE(a.next_item());
  EXPECT_TRUE(a.finish());
}

TEST(JsonReader, FirstFaultSticks) {
  JsonReader r("[x, 1]");
  ASSERT_TRUE(r.begin_array());
  // next_item succeeds because an item does follow the bracket; it does not judge whether that
  // item is valid. The fault comes from skip_value, at the 'x' in column 2.
  ASSERT_TRUE(r.next_item());
  EXPECT_FALSE(r.skip_value());
  // Copied into a string of its own, so the later calls cannot affect what is compared.
  const std::string first = r.error();
  double d;
  EXPECT_FALSE(r.read_double(d));
  EXPECT_FALSE(r.finish());
  EXPECT_EQ(r.error(), first);
  EXPECT_EQ(first, "expected value at line 1 column 2");
}

}  // namespace
}  // namespace vantrel
