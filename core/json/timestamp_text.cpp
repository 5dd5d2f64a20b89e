/*
 * Converts between a count of seconds since 1970 plus nanoseconds and RFC 3339 text. Writing
 * splits the seconds into a day number and a time of day, then turns the day number into a
 * calendar date. Parsing walks the text once with a Scanner that keeps the first fault, checks the
 * field ranges only after the whole text has matched, and then applies the offset. Both directions
 * rest on the same pair of inverse date functions.
 */
#include "json/timestamp_text.h"

#include <cstdint>

namespace vantrel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::uint32_t kNanosPerSecond = 1'000'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so the leap day falls last and
  // never shifts the months before it.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are moved down first; yoe then stays within
  // 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from March 1. For 2024-05-01 this gives (153 * 2 + 2) / 5 + 1 - 1 =
  // 61, the days of March and April; the function returns 19844.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of doe before dividing by 365. The last term keeps the final day of
  // the 400-year cycle in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March = 0, so 10 and 11 are January and February, which belong to the
  // next calendar year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Needs m within 1..12, since it indexes the table directly.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Pads with leading zeros and keeps only the lowest `width` digits. The width must not exceed the
// 20 bytes of buf.
void append_digits(std::string& out, std::uint64_t value, int width) {
  char buf[20];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<std::size_t>(width));
}

// A cursor over the text with the parser's fault kinds.
struct Scanner {
  std::string_view text;
  std::size_t pos = 0;
  const char* fault = nullptr;

  bool at_end() const { return pos >= text.size(); }
  bool set(const char* why) {
    if (!fault) fault = why;
    return false;
  }
  bool digits(int count, unsigned& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      if (at_end()) return set("premature end of input");
      char c = text[pos];
      if (c < '0' || c > '9') return set("input contains invalid characters");
      out = out * 10 + static_cast<unsigned>(c - '0');
      ++pos;
    }
    return true;
  }
  bool literal(char expected) {
    if (at_end()) return set("premature end of input");
    if (text[pos] != expected) return set("input contains invalid characters");
    ++pos;
    return true;
  }
};

}  // namespace

void append_rfc3339(std::string& out, const UtcTimestamp& time) {
  std::int64_t days = time.seconds / kSecondsPerDay;
  std::int64_t rem = time.seconds % kSecondsPerDay;
  // Rounds toward the earlier day so that the time of day is not negative: -1 second becomes day
  // -1 with 86399 seconds, 1969-12-31T23:59:59Z.
  if (rem < 0) {
    rem += kSecondsPerDay;
    --days;
  }
  Civil c = civil_from_days(days);
  // The reader refuses years outside 0..9999; other instants still print their true year.
  if (c.year < 0) out.push_back('-');
  std::uint64_t year = static_cast<std::uint64_t>(c.year < 0 ? -c.year : c.year);
  int width = 4;
  for (std::uint64_t y = year; y > 9999; y /= 10) ++width;
  append_digits(out, year, width);
  out.push_back('-');
  append_digits(out, c.month, 2);
  out.push_back('-');
  append_digits(out, c.day, 2);
  out.push_back('T');
  append_digits(out, static_cast<std::uint64_t>(rem / 3600), 2);
  out.push_back(':');
  append_digits(out, static_cast<std::uint64_t>(rem / 60 % 60), 2);
  out.push_back(':');
  append_digits(out, static_cast<std::uint64_t>(rem % 60), 2);
  std::uint32_t ns = time.nanos % kNanosPerSecond;
  if (ns != 0) {
    out.push_back('.');
    // Uses the shortest of the three widths that loses nothing: 120000000 prints as .120, 1500000
    // as .001500.
    if (ns % 1'000'000 == 0)
      append_digits(out, ns / 1'000'000, 3);
    else if (ns % 1'000 == 0)
      append_digits(out, ns / 1'000, 6);
    else
      append_digits(out, ns, 9);
  }
  out.push_back('Z');
}

std::string format_rfc3339(const UtcTimestamp& time) {
  std::string out;
  append_rfc3339(out, time);
  return out;
}

Result<UtcTimestamp> parse_rfc3339(std::string_view text) {
  Scanner s{text};
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto fault = [&] { return make_error(s.fault ? s.fault : "input contains invalid characters"); };
  if (!s.digits(4, year) || !s.literal('-') || !s.digits(2, month) || !s.literal('-') || !s.digits(2, day))
    return fault();
  if (s.at_end()) return make_error("premature end of input");
  char sep = text[s.pos];
  if (sep != 'T' && sep != 't' && sep != ' ') return make_error("input contains invalid characters");
  ++s.pos;
  if (!s.digits(2, hour) || !s.literal(':') || !s.digits(2, minute) || !s.literal(':') || !s.digits(2, second))
    return fault();
  std::uint32_t nanos = 0;
  if (!s.at_end() && text[s.pos] == '.') {
    ++s.pos;
    int count = 0;
    while (!s.at_end() && text[s.pos] >= '0' && text[s.pos] <= '9') {
      // Digits beyond the nanosecond are read and dropped.
      if (count < 9) nanos = nanos * 10 + static_cast<std::uint32_t>(text[s.pos] - '0');
      ++count;
      ++s.pos;
    }
    if (count == 0) return make_error(s.at_end() ? "premature end of input" : "input contains invalid characters");
    // Scales a short fraction to nanoseconds: ".5" is read as 5 with count 1 and multiplied by ten
    // eight times, giving 500000000.
    for (int i = count; i < 9; ++i) nanos *= 10;
  }
  if (s.at_end()) return make_error("premature end of input");
  std::int64_t offset_seconds = 0;
  char z = text[s.pos];
  if (z == 'Z' || z == 'z') {
    ++s.pos;
  } else if (z == '+' || z == '-') {
    ++s.pos;
    unsigned oh = 0, om = 0;
    if (!s.digits(2, oh) || !s.literal(':') || !s.digits(2, om)) return fault();
    if (oh > 23 || om > 59) return make_error("input is out of range");
    // The cast comes before the sign is applied; multiplying the unsigned sum by -1 would wrap to
    // a huge positive number.
    offset_seconds = (z == '-' ? -1 : 1) * static_cast<std::int64_t>(oh * 3600 + om * 60);
  } else if (text.size() - s.pos >= 3 && (text[s.pos] | 0x20) == 'u' && (text[s.pos + 1] | 0x20) == 't' &&
             (text[s.pos + 2] | 0x20) == 'c') {
    s.pos += 3;
  } else {
    return make_error("input contains invalid characters");
  }
  if (!s.at_end()) return make_error("trailing input");
  // The month is tested before days_in_month() uses it as an index. A leap second, written as 60,
  // is refused.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return make_error("input is out of range");
  // Local time minus its offset is UTC: 08:00+02:00 becomes 06:00Z.
  std::int64_t seconds = days_from_civil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second -
                         offset_seconds;
  // Only instants whose UTC year has four digits can be written back.
  const std::int64_t first = days_from_civil(0, 1, 1) * kSecondsPerDay;
  const std::int64_t last = days_from_civil(10000, 1, 1) * kSecondsPerDay - 1;
  // Checked after the offset is applied, because the offset can cross the limit:
  // 0000-01-01T00:00:00+01:00 falls in the year before 0.
  if (seconds < first || seconds > last) return make_error("input is out of range");
  return UtcTimestamp{seconds, nanos};
}

}  // namespace vantrel
