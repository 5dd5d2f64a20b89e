/*
 * Reads timestamp text and writes it back, so parsing and formatting are checked as a pair, then
 * fixes the message for each kind of bad input. The parsed value is an instant in UTC, so the
 * offset given in the text does not survive.
 */
#include "json/timestamp_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The offset is subtracted and may change the date: 00:30 at +01:00 is 23:30 the day before, and
// 23:30 at -01:00 on 31 December falls in the next year. Fractions are written with 3, 6 or 9
// digits, the fewest that hold the value, so .1234567 becomes .123456700 and .000 disappears.
// Digits past the ninth are not kept.
TEST(Rfc3339, ReadsFormsAndWritesUtc) {
  struct Case {
    std::string_view text;
    const char* written;
  };
  const Case cases[] = {
      {"2024-05-01 10:00:00+02:00", "2024-05-01T08:00:00Z"},
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"},
      {"2024-05-01t10:00:00z", "2024-05-01T10:00:00Z"},
      {"2024-05-01T10:00:00UTC", "2024-05-01T10:00:00Z"},
      {"2024-05-01T10:00:00utc", "2024-05-01T10:00:00Z"},
      {"2024-05-01T00:30:00+01:00", "2024-04-30T23:30:00Z"},
      {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00Z"},
      {"2024-05-01T10:00:00.123Z", "2024-05-01T10:00:00.123Z"},
      {"2024-05-01T10:00:00.1234567Z", "2024-05-01T10:00:00.123456700Z"},
      {"2024-05-01T10:00:00.123456Z", "2024-05-01T10:00:00.123456Z"},
      {"2024-05-01T10:00:00.000000001Z", "2024-05-01T10:00:00.000000001Z"},
      {"2024-05-01T10:00:00.1234567891234Z", "2024-05-01T10:00:00.123456789Z"},
      {"2024-05-01T10:00:00.000Z", "2024-05-01T10:00:00Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
      {"1969-12-31T23:59:59.5Z", "1969-12-31T23:59:59.500Z"},
      {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
      {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    Result<UtcTimestamp> t = parse_rfc3339(c.text);
    ASSERT_TRUE(t) << c.text << ": " << t.error();
    EXPECT_EQ(format_rfc3339(*t), c.written) << c.text;
  }
  EXPECT_EQ(format_rfc3339(UtcTimestamp{0, 0}), "1970-01-01T00:00:00Z");
}

// A text that stops before its offset is premature, even when date and time are complete. Second
// 60 is out of range, so leap seconds are refused. In the last two cases the local fields are
// valid, but 23:30 at -01:00 on the last day of 9999 is already year 10000 in UTC.
TEST(Rfc3339, Faults) {
  struct Case {
    std::string_view text;
    const char* message;
  };
  const Case cases[] = {
      {"", "premature end of input"},
      {"2024-05-01", "premature end of input"},
      {"2024-05-01T10:00", "premature end of input"},
      {"2024-05-01T10:00:00", "premature end of input"},
      {"2024/05/01T10:00:00Z", "input contains invalid characters"},
      {"2024-05-01X10:00:00Z", "input contains invalid characters"},
      {"2024-05-01T10:00:00+0200", "input contains invalid characters"},
      {"2024-05-01T10:00:00.Z", "input contains invalid characters"},
      {"2024-05-01T10:00:00Zjunk", "trailing input"},
      {"2024-13-01T10:00:00Z", "input is out of range"},
      {"2023-02-29T10:00:00Z", "input is out of range"},
      {"2024-05-01T24:00:00Z", "input is out of range"},
      {"2024-05-01T10:00:60Z", "input is out of range"},
      {"2024-05-01T10:00:00+24:00", "input is out of range"},
      // Instants whose UTC year leaves 0000..9999.
      {"9999-12-31T23:30:00-01:00", "input is out of range"},
      {"0000-01-01T00:30:00+01:00", "input is out of range"},
  };
  for (const auto& c : cases) {
    Result<UtcTimestamp> t = parse_rfc3339(c.text);
    ASSERT_FALSE(t) << c.text;
    EXPECT_EQ(t.error(), c.message) << c.text;
  }
}

}  // namespace
}  // namespace vantrel
