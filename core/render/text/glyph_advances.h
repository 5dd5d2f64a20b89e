// Which face serves each character, and per-character advances at a text size.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "render/text/font_face.h"
#include "render/text/font_set.h"

namespace vantrel {

// A character's glyph in the face that draws it. `face` points at a caller's face.
struct ServedGlyph {
  const FontFace* face = nullptr;
  std::uint32_t glyph = 0;
};

// Lettering rule: white space and characters the primary face has use the primary
// face; otherwise the first fallback that has a glyph; otherwise the primary face
// (with its missing-glyph id).
ServedGlyph lettering_glyph(char32_t c, const FontFace& primary, std::span<const FontFace> fallbacks);

// Text-block rule: as above, but before giving up on the given face, RedHatText
// (the set's `regular`) is tried after the fallbacks.
ServedGlyph text_block_glyph(char32_t c, const FontFace& face, const FontSet& fonts);

// The horizontal advance of a served glyph in pixels at `size`:
// advance units * size / (ascent - descent) of the serving face.
float served_advance(const ServedGlyph& g, float size);

// One advance in pixels per character, in order, each at least 0.22 * size
// (lettering rule for the serving face).
std::vector<float> glyph_advances(std::u32string_view chars, const FontFace& primary,
                                  std::span<const FontFace> fallbacks, float size);

// The code points of UTF-8 text (invalid bytes as U+FFFD).
std::u32string decode_utf8(std::string_view text);

}  // namespace vantrel
