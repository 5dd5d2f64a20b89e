/*
 * Turns colour text into channels: the text is trimmed, its leading '#' marks are dropped, and
 * each pair of digits is read on its own, so a fault in one pair leaves the other channels intact.
 */
#include "model/color.h"

#include "util/utf8.h"

namespace vantrel {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint8_t parse_pair(char hi, char lo) {
  // A '+' counts as a sign before one digit: "+F" gives 15, while "F+" fails and gives 255.
  if (hi == '+') {
    int d = hex_digit(lo);
    return d < 0 ? 255 : static_cast<std::uint8_t>(d);
  }
  int a = hex_digit(hi), b = hex_digit(lo);
  if (a < 0 || b < 0) return 255;
  return static_cast<std::uint8_t>(a * 16 + b);
}

}  // namespace

Rgba8 parse_hex_color(std::string_view text) {
  text = trim_unicode_space(text);
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  Rgba8 c;
  if (text.size() != 6 && text.size() != 8) return c;
  c.r = parse_pair(text[0], text[1]);
  c.g = parse_pair(text[2], text[3]);
  c.b = parse_pair(text[4], text[5]);
  c.a = text.size() == 8 ? parse_pair(text[6], text[7]) : 255;
  return c;
}

std::string default_fill_hex() { return "#FFFFFF"; }
std::string default_stroke_hex() { return "#1F2328"; }

}  // namespace vantrel
