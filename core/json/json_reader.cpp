/*
 * Reads JSON values one at a time from a text, with a cursor that only moves forward. The caller
 * opens a container with begin_object or begin_array, then calls next_member or next_item before
 * each value until it returns false, and must read or skip that value before the next call. The
 * first failure is kept with its line and column, and every later read returns false. Since false
 * from next_member and next_item also means a normal end, finish is what tells a complete document
 * from a failed one.
 */
#include "json/json_reader.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include "util/utf8.h"

namespace vantrel {
namespace {

// The four whitespace characters of the JSON grammar; other Unicode spaces are not skipped.
constexpr bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at text[pos] with a lead byte >= 0x80,
// or 0 when it is malformed (overlong, surrogate, above U+10FFFF or cut short).
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) {
  // Positions past the end read as 0, which is not a continuation byte, so a sequence cut short
  // fails the same tests as a malformed one.
  auto at = [&](std::size_t i) -> unsigned char {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  unsigned char c = at(0);
  // Lead bytes C0 and C1 could only begin overlong forms of ASCII, so the range starts at C2.
  if (c >= 0xC2 && c <= 0xDF) return is_cont(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned char c1 = at(1);
    // After E0, a second byte below A0 would encode a value under U+0800, which fits in two bytes.
    if (c == 0xE0 && c1 < 0xA0) return 0;
    // After ED, a second byte above 9F would encode a surrogate, U+D800 to U+DFFF.
    if (c == 0xED && c1 > 0x9F) return 0;
    return is_cont(c1) && is_cont(at(2)) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned char c1 = at(1);
    // The same two limits for four bytes: F0 with a second byte below 90 is overlong, and F4 with
    // one above 8F passes U+10FFFF.
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    return is_cont(c1) && is_cont(at(2)) && is_cont(at(3)) ? 4 : 0;
  }
  return 0;
}

// Decimal exponent of the first significant digit of a number token (saturated), used to
// tell a number too large for a double from one too small; 0 when every digit is zero.
std::int64_t decimal_magnitude(std::string_view tok) {
  std::size_t i = (tok[0] == '-') ? 1 : 0;
  std::int64_t int_digits = 0, magnitude = 0;
  bool found = false;
  for (; i < tok.size() && is_digit(tok[i]); ++i, ++int_digits)
    if (!found && tok[i] != '0') {
      found = true;
      magnitude = -int_digits - 1;  // completed below once the integer digits are counted
    }
  // In 123 the first digit sets -1 and the three integer digits bring it to 2, the exponent of
  // 1.23e2.
  if (found) magnitude += int_digits;
  if (i < tok.size() && tok[i] == '.') {
    std::int64_t j = 0;
    for (++i; i < tok.size() && is_digit(tok[i]); ++i, ++j)
      if (!found && tok[i] != '0') {
        found = true;
        // In 0.001 two zeros precede the 1, so j is 2 and the magnitude -3.
        magnitude = -(j + 1);
      }
  }
  if (!found) return 0;
  std::int64_t exponent = 0;
  if (i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
    ++i;
    bool neg = false;
    if (tok[i] == '+' || tok[i] == '-') neg = tok[i++] == '-';
    for (; i < tok.size(); ++i)
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (tok[i] - '0');
    if (neg) exponent = -exponent;
  }
  return magnitude + exponent;
}

std::string describe_number(std::string_view tok, bool is_integer) {
  return std::string(is_integer ? "integer `" : "floating point `") + std::string(tok) + "`";
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : text_(text) {}

void JsonReader::skip_ws() {
  while (pos_ < text_.size() && is_ws(text_[pos_])) ++pos_;
}

// Consumes whitespace only and judges by one character, so True or Number can still fail when
// scanned. After a failure it answers Invalid, which sends the read methods to fail_invalid_type,
// where they return false without a new error.
JsonReader::Next JsonReader::peek() {
  if (failed_) return Next::Invalid;
  skip_ws();
  if (pos_ >= text_.size()) return Next::End;
  switch (text_[pos_]) {
    case '{': return Next::Object;
    case '[': return Next::Array;
    case '"': return Next::String;
    case 't': return Next::True;
    case 'f': return Next::False;
    case 'n': return Next::Null;
    default: return (text_[pos_] == '-' || is_digit(text_[pos_])) ? Next::Number : Next::Invalid;
  }
}

// Returns false in every case, so callers can return its result directly; only the first message
// is kept. Callers step past the offending byte first, which makes the column count from one: in
// [1,] the trailing comma is found at the bracket, pos_ is then 4, and column 4 is reported.
// Columns count bytes, not characters.
bool JsonReader::fail(std::string_view message) {
  if (failed_) return false;
  failed_ = true;
  std::size_t line = 1, line_start = 0;
  std::size_t end = pos_ < text_.size() ? pos_ : text_.size();
  // Lines are counted here, from the start of the text, so normal scanning keeps no line count.
  for (std::size_t i = 0; i < end; ++i)
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  error_.assign(message);
  error_ += " at line ";
  error_ += std::to_string(line);
  error_ += " column ";
  error_ += std::to_string(end - line_start);
  return false;
}

// Consumes the value it names, or just the opening bracket of a container, so that the error
// position falls at its end. If the value is itself malformed, the result is empty and the syntax
// error is already recorded.
std::string JsonReader::describe_value() {
  switch (peek()) {
    case Next::Null: return scan_literal("null") ? "null" : "";
    case Next::True: return scan_literal("true") ? "boolean `true`" : "";
    case Next::False: return scan_literal("false") ? "boolean `false`" : "";
    case Next::Number: {
      std::string_view tok;
      bool is_integer = false;
      return scan_number(tok, is_integer) ? describe_number(tok, is_integer) : "";
    }
    case Next::String: {
      std::string s;
      return scan_string(&s, nullptr) ? "string \"" + s + "\"" : "";
    }
    case Next::Object: ++pos_; return "map";
    case Next::Array: ++pos_; return "sequence";
    case Next::End: fail("EOF while parsing a value"); return "";
    case Next::Invalid:
      if (!failed_) {
        ++pos_;
        fail("expected value");
      }
      return "";
  }
  return "";
}

bool JsonReader::fail_invalid_type(std::string_view expected) {
  if (failed_) return false;
  std::string found = describe_value();
  // A syntax error inside the value takes precedence over the type mismatch.
  if (failed_) return false;
  return fail("invalid type: " + found + ", expected " + std::string(expected));
}

bool JsonReader::enter() {
  if (++depth_ > kMaxDepth) return fail("recursion limit exceeded");
  // One flag serves all nesting levels: it is true only between opening a container and its first
  // member or item.
  first_ = true;
  return true;
}

bool JsonReader::begin_object() {
  if (peek() != Next::Object) return fail_invalid_type("a map");
  ++pos_;
  return enter();
}

bool JsonReader::begin_array() {
  if (peek() != Next::Array) return fail_invalid_type("a sequence");
  ++pos_;
  return enter();
}

// On true the cursor stands just after the colon, ready for the value. A key with escapes lives in
// key_buffer_, which a later next_member or read_string_view can overwrite, so copy a key that
// must outlive reading its value.
bool JsonReader::next_member(std::string_view& key) {
  if (failed_) return false;
  skip_ws();
  if (pos_ >= text_.size()) return fail("EOF while parsing an object");
  char c = text_[pos_];
  if (c == '}') {
    ++pos_;
    --depth_;
    // The closed container was itself a value of its parent, so the parent now expects a comma or
    // its own end. Without this an empty container would leave the flag set.
    first_ = false;
    return false;
  }
  if (first_) {
    first_ = false;
  } else {
    if (c != ',') {
      ++pos_;
      return fail("expected `,` or `}`");
    }
    ++pos_;
    skip_ws();
    if (pos_ >= text_.size()) return fail("EOF while parsing an object");
    c = text_[pos_];
    if (c == '}') {
      ++pos_;
      return fail("trailing comma");
    }
  }
  if (c != '"') {
    ++pos_;
    return fail("key must be a string");
  }
  if (!scan_string(&key_buffer_, &key)) return false;
  skip_ws();
  if (pos_ >= text_.size()) return fail("EOF while parsing an object");
  if (text_[pos_] != ':') {
    ++pos_;
    return fail("expected `:`");
  }
  ++pos_;
  return true;
}

// True only means that an item is due here; whether a value really follows is found by the read
// that comes next, as with [, where the comma is then rejected.
bool JsonReader::next_item() {
  if (failed_) return false;
  skip_ws();
  if (pos_ >= text_.size()) return fail("EOF while parsing a list");
  char c = text_[pos_];
  if (c == ']') {
    ++pos_;
    --depth_;
    first_ = false;
    return false;
  }
  if (first_) {
    first_ = false;
    return true;
  }
  if (c != ',') {
    ++pos_;
    return fail("expected `,` or `]`");
  }
  ++pos_;
  skip_ws();
  if (pos_ >= text_.size()) return fail("EOF while parsing a list");
  if (text_[pos_] == ']') {
    ++pos_;
    return fail("trailing comma");
  }
  return true;
}

// At the opening quote. Fills `out` when given (with `view` pointing at the text: into the input
// when the string has no escapes, else at *out); validates escapes and UTF-8 either way.
bool JsonReader::scan_string(std::string* out, std::string_view* view) {
  ++pos_;
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  // Fast path: no escapes.
  for (;;) {
    if (pos_ >= n) return fail("EOF while parsing a string");
    // Unsigned, because where char is signed a byte of 80 or more would compare as negative and
    // pass for a control character.
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      // The string is a slice of the input here, copied only when the caller gave no view.
      std::string_view s = text_.substr(start, pos_ - start);
      ++pos_;
      if (view)
        *view = s;
      else if (out)
        out->assign(s);
      return true;
    }
    if (c == '\\') break;
    if (c < 0x20) {
      ++pos_;
      return fail("control character (\\u0000-\\u001F) found while parsing a string");
    }
    if (c < 0x80) {
      ++pos_;
      continue;
    }
    std::size_t len = utf8_sequence_length(text_, pos_);
    if (len == 0) {
      ++pos_;
      return fail("invalid unicode code point");
    }
    pos_ += len;
  }
  // Slow path: unescape into *out.
  if (out) out->assign(text_.substr(start, pos_ - start));
  for (;;) {
    if (pos_ >= n) return fail("EOF while parsing a string");
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      ++pos_;
      // Taken after the last append, since growth can move the storage of out. A caller asking for
      // a view must therefore supply out as well.
      if (view) *view = *out;
      return true;
    }
    if (c == '\\') {
      ++pos_;
      if (pos_ >= n) return fail("EOF while parsing a string");
      char e = text_[pos_++];
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: return fail("invalid escape");
      }
      if (e != 'u') {
        if (out) out->push_back(plain);
        continue;
      }
      // Reads exactly four hex digits, and steps past each before testing it so that an error
      // points at the bad one.
      auto read_hex4 = [&](std::uint32_t& cp) {
        cp = 0;
        for (int k = 0; k < 4; ++k) {
          if (pos_ >= n) return fail("EOF while parsing a string");
          int h = hex_value(text_[pos_]);
          ++pos_;
          if (h < 0) return fail("invalid escape");
          cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        return true;
      };
      std::uint32_t cp = 0;
      if (!read_hex4(cp)) return false;
      // A low surrogate is valid only as the second half of a pair, which the branch below
      // consumes, so one met here stands alone.
      if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone trailing surrogate in hex escape");
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (pos_ + 1 >= n || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
          return fail("lone leading surrogate in hex escape");
        pos_ += 2;
        std::uint32_t low = 0;
        if (!read_hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
        // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hex.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      if (out) utf8_append(*out, static_cast<char32_t>(cp));
      continue;
    }
    if (c < 0x20) {
      ++pos_;
      return fail("control character (\\u0000-\\u001F) found while parsing a string");
    }
    std::size_t len = 1;
    if (c >= 0x80) {
      len = utf8_sequence_length(text_, pos_);
      if (len == 0) {
        ++pos_;
        return fail("invalid unicode code point");
      }
    }
    if (out) out->append(text_.data() + pos_, len);
    pos_ += len;
  }
}

// At '-' or a digit: the JSON number grammar, nothing converted.
bool JsonReader::scan_number(std::string_view& token, bool& is_integer) {
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  auto digits = [&] {
    while (pos_ < n && is_digit(text_[pos_])) ++pos_;
  };
  if (text_[pos_] == '-') ++pos_;
  if (pos_ >= n) return fail("EOF while parsing a value");
  // A leading zero must be the whole integer part: 0, -0 and 0.5 pass, 012 fails at the 1.
  if (text_[pos_] == '0') {
    ++pos_;
    if (pos_ < n && is_digit(text_[pos_])) {
      ++pos_;
      return fail("invalid number");
    }
  } else if (is_digit(text_[pos_])) {
    digits();
  } else {
    ++pos_;
    return fail("invalid number");
  }
  // Decided by spelling, not value: 1.0 and 1e3 count as floating point, so read_integer refuses
  // them.
  is_integer = true;
  if (pos_ < n && text_[pos_] == '.') {
    ++pos_;
    is_integer = false;
    if (pos_ >= n) return fail("EOF while parsing a value");
    if (!is_digit(text_[pos_])) {
      ++pos_;
      return fail("invalid number");
    }
    digits();
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    is_integer = false;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= n) return fail("EOF while parsing a value");
    if (!is_digit(text_[pos_])) {
      ++pos_;
      return fail("invalid number");
    }
    digits();
  }
  // What follows the number is not looked at; in 12x the token is 12 and the next call meets the
  // x.
  token = text_.substr(start, pos_ - start);
  return true;
}

// Stops at the end of the word, so in nullx the x is left for the next call to reject.
bool JsonReader::scan_literal(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (pos_ >= text_.size()) return fail("EOF while parsing a value");
    if (text_[pos_] != word[i]) {
      ++pos_;
      return fail("expected ident");
    }
    ++pos_;
  }
  return true;
}

bool JsonReader::read_string(std::string& out) {
  if (peek() != Next::String) return fail_invalid_type("a string");
  return scan_string(&out, nullptr);
}

// The result points into the input, or into key_buffer_ when the string has escapes. That buffer
// is shared with next_member, so an escaped value replaces an escaped key, and the view lasts only
// until the buffer is next filled.
bool JsonReader::read_string_view(std::string_view& out) {
  if (peek() != Next::String) return fail_invalid_type("a string");
  return scan_string(&key_buffer_, &out);
}

bool JsonReader::read_double(double& out) {
  if (peek() != Next::Number) return fail_invalid_type("f64");
  std::string_view tok;
  bool is_integer = false;
  if (!scan_number(tok, is_integer)) return false;
  double value = 0.0;
  auto res = std::from_chars(tok.data(), tok.data() + tok.size(), value);
  // from_chars reports too large and too small with the same code, so the magnitude decides:
  // 1e-400 gives -400 and reads as zero, while 1e400 gives 400 and fails.
  if (res.ec == std::errc::result_out_of_range) {
    if (decimal_magnitude(tok) < 0) {
      out = tok[0] == '-' ? -0.0 : 0.0;  // below the smallest double: reads as zero
      return true;
    }
    return fail("invalid value: " + describe_number(tok, is_integer) + ", expected a finite f64");
  }
  if (res.ec != std::errc() || res.ptr != tok.data() + tok.size()) return fail("invalid number");
  out = value;
  return true;
}

// Both bounds are inclusive, what names the expected type in the error text, and out is written
// only on success.
bool JsonReader::read_integer(std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view what) {
  if (peek() != Next::Number) return fail_invalid_type(what);
  std::string_view tok;
  bool is_integer = false;
  if (!scan_number(tok, is_integer)) return false;
  if (!is_integer)
    return fail("invalid type: " + describe_number(tok, false) + ", expected " + std::string(what));
  bool negative = tok[0] == '-';
  constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;  // |INT64_MIN|
  std::uint64_t magnitude = 0;
  bool in_range = true;
  for (std::size_t i = negative ? 1 : 0; i < tok.size() && in_range; ++i) {
    std::uint64_t d = static_cast<std::uint64_t>(tok[i] - '0');
    // Tests, before multiplying, that the new magnitude stays within 2^63. After
    // 922337203685477580 a final 8 still fits, giving exactly 2^63, but a 9 does not.
    if (magnitude > (kMinMagnitude - d) / 10) in_range = false;
    magnitude = magnitude * 10 + d;
  }
  std::int64_t value = 0;
  if (in_range) {
    // A magnitude of 2^63 is valid only with a minus sign, and is mapped directly because it has
    // no positive int64 to negate.
    if (negative)
      value = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
    else if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      in_range = false;
    else
      value = static_cast<std::int64_t>(magnitude);
  }
  if (!in_range || value < min || value > max)
    return fail("invalid value: " + describe_number(tok, true) + ", expected " + std::string(what));
  out = value;
  return true;
}

bool JsonReader::read_u32(std::uint32_t& out) {
  std::int64_t v = 0;
  if (!read_integer(v, 0, std::numeric_limits<std::uint32_t>::max(), "u32")) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool JsonReader::read_i32(std::int32_t& out) {
  std::int64_t v = 0;
  if (!read_integer(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "i32"))
    return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool JsonReader::read_bool(bool& out) {
  Next next = peek();
  if (next == Next::True) {
    out = true;
    return scan_literal("true");
  }
  if (next == Next::False) {
    out = false;
    return scan_literal("false");
  }
  return fail_invalid_type("a boolean");
}

// False with no error recorded means another value comes next and is still unread, so an optional
// value can be tried this way first. A misspelt null does record a failure.
bool JsonReader::consume_null() {
  if (peek() != Next::Null) return false;
  return scan_literal("null");
}

// Checks the same grammar as the reading methods but stores no values. Open containers are tracked
// in a vector instead of by recursion, so nesting does not use the call stack, and depth_ and
// first_ stay as they were for the caller's own container.
bool JsonReader::skip_value() {
  if (failed_) return false;
  const std::size_t n = text_.size();
  std::vector<bool> in_object;  // one entry per open container being skipped
  // Checks a key and its colon and leaves the cursor where the value should start.
  auto skip_key = [&] {
    skip_ws();
    if (pos_ >= n) return fail("EOF while parsing an object");
    if (text_[pos_] != '"') {
      ++pos_;
      return fail("key must be a string");
    }
    if (!scan_string(nullptr, nullptr)) return false;
    skip_ws();
    if (pos_ >= n) return fail("EOF while parsing an object");
    if (text_[pos_] != ':') {
      ++pos_;
      return fail("expected `:`");
    }
    ++pos_;
    return true;
  };
  for (;;) {
    // One value.
    skip_ws();
    if (pos_ >= n) {
      if (in_object.empty()) return fail("EOF while parsing a value");
      return fail(in_object.back() ? "EOF while parsing an object" : "EOF while parsing a list");
    }
    char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      skip_ws();
      if (pos_ < n && text_[pos_] == '}') {
        ++pos_;
      } else {
        in_object.push_back(true);
        // The first key is consumed here and later ones after their comma, so the outer loop finds
        // the cursor at a value each time round.
        if (!skip_key()) return false;
        continue;
      }
    } else if (c == '[') {
      ++pos_;
      skip_ws();
      if (pos_ < n && text_[pos_] == ']') {
        ++pos_;
      } else {
        in_object.push_back(false);
        continue;
      }
    } else if (c == '"') {
      if (!scan_string(nullptr, nullptr)) return false;
    } else if (c == 't') {
      if (!scan_literal("true")) return false;
    } else if (c == 'f') {
      if (!scan_literal("false")) return false;
    } else if (c == 'n') {
      if (!scan_literal("null")) return false;
    } else if (c == '-' || is_digit(c)) {
      std::string_view tok;
      bool is_integer = false;
      if (!scan_number(tok, is_integer)) return false;
    } else {
      ++pos_;
      return fail("expected value");
    }
    // After a value: close finished containers, or move to the next item.
    for (;;) {
      // Nothing left open means the requested value is complete; whatever follows belongs to the
      // caller.
      if (in_object.empty()) return true;
      bool obj = in_object.back();
      skip_ws();
      if (pos_ >= n) return fail(obj ? "EOF while parsing an object" : "EOF while parsing a list");
      char d = text_[pos_];
      if (d == (obj ? '}' : ']')) {
        ++pos_;
        in_object.pop_back();
        // One value can end several containers: in [[1]] the 1 is followed by two closings, both
        // handled in this loop.
        continue;
      }
      if (d != ',') {
        ++pos_;
        return fail(obj ? "expected `,` or `}`" : "expected `,` or `]`");
      }
      ++pos_;
      skip_ws();
      // A closing bracket straight after a comma is caught here, since the next pass would report
      // it only as a missing key or value.
      if (pos_ < n && text_[pos_] == (obj ? '}' : ']')) {
        ++pos_;
        return fail("trailing comma");
      }
      if (obj && !skip_key()) return false;
      break;
    }
  }
}

// To be called after the top-level value: only whitespace may remain, so a second value such as
// the 2 in 1 2 is an error. It also returns false for any earlier failure.
bool JsonReader::finish() {
  if (failed_) return false;
  skip_ws();
  if (pos_ < text_.size()) {
    ++pos_;
    return fail("trailing characters");
  }
  return true;
}

}  // namespace vantrel
