/*
 * Turns a double into JSON text by having std::to_chars find the shortest digits, then splitting
 * them into a sign, a digit string and a decimal exponent, and laying those out again. The text is
 * locale-independent.
 */
#include "json/json_number.h"

#include <charconv>
#include <cmath>

namespace vantrel {
namespace {

// Decimal exponents written positionally; outside them the scientific form is used.
constexpr int kMinPositionalExponent = -5;
constexpr int kMaxPositionalExponent = 15;

}  // namespace

void append_json_number(std::string& out, double value) {
  // JSON has no spelling for NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Zero is handled apart so that its sign survives.
  if (value == 0.0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]XX".
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  char digits[24];
  int n = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  ++p;  // 'e'
  bool negative_exponent = (*p == '-');
  for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (negative_exponent) exponent = -exponent;

  if (exponent >= kMinPositionalExponent && exponent <= kMaxPositionalExponent) {
    if (exponent >= 0) {
      // For 612.0 the digits are 612 and the exponent 2, so whole is 3 and a final 0 is added;
      // missing whole digits are filled with zeros.
      int whole = exponent + 1;
      for (int i = 0; i < whole; ++i) out.push_back(i < n ? digits[i] : '0');
      out.push_back('.');
      if (n > whole)
        out.append(digits + whole, static_cast<std::size_t>(n - whole));
      else
        out.push_back('0');
    } else {
      out += "0.";
      // For 0.00001 the exponent -5 gives four zeros before the digit 1.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits, static_cast<std::size_t>(n));
    }
    return;
  }
  out.push_back(digits[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(digits + 1, static_cast<std::size_t>(n - 1));
  }
  out.push_back('e');
  out.push_back(negative_exponent ? '-' : '+');
  // Written again without padding: to_chars gives 1e-06, this gives 1e-6.
  char ebuf[8];
  auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, negative_exponent ? -exponent : exponent);
  out.append(ebuf, er.ptr);
}

std::string format_json_number(double value) {
  std::string out;
  append_json_number(out, value);
  return out;
}

}  // namespace vantrel
