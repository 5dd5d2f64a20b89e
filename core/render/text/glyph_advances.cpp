/*
 * Maps characters to the face and glyph that serve them, and turns those into pixel advances. The
 * lookups return pointers to the caller's faces, so a result must not outlive them; glyph_advances
 * runs lookup and scaling together for a whole string.
 */
#include "render/text/glyph_advances.h"

#include "util/numeric.h"
#include "util/utf8.h"

namespace vantrel {

namespace {
// Every character, a space included, takes at least this share of the size.
constexpr float kMinAdvanceShare = 0.22f;
}  // namespace

ServedGlyph lettering_glyph(char32_t c, const FontFace& primary, std::span<const FontFace> fallbacks) {
  // White space stays with the primary face even when its glyph is missing, so a fallback cannot
  // change the width of a gap.
  if (is_unicode_space(c)) return {&primary, primary.glyph_index(c)};
  if (const std::uint32_t g = primary.glyph_index(c)) return {&primary, g};
  for (const FontFace& f : fallbacks)
    if (const std::uint32_t g = f.glyph_index(c)) return {&f, g};
  return {&primary, 0};
}

ServedGlyph text_block_glyph(char32_t c, const FontFace& face, const FontSet& fonts) {
  if (is_unicode_space(c)) return {&face, face.glyph_index(c)};
  if (const std::uint32_t g = face.glyph_index(c)) return {&face, g};
  for (const FontFace& f : fonts.cjk_fallbacks)
    if (const std::uint32_t g = f.glyph_index(c)) return {&f, g};
  if (const std::uint32_t g = fonts.regular.glyph_index(c)) return {&fonts.regular, g};
  return {&face, 0};
}

// An advance of 500 units in a face with ascent 1000 and descent -250 gives 500 * 25 / 1250 = 10
// pixels at size 25.
float served_advance(const ServedGlyph& g, float size) {
  if (!g.face || !g.face->valid()) return 0.0f;
  const auto units = static_cast<float>(g.face->advance_units(g.glyph));
  const auto height = static_cast<float>(g.face->ascent() - g.face->descent());
  return units * size / height;
}

std::vector<float> glyph_advances(std::u32string_view chars, const FontFace& primary,
                                  std::span<const FontFace> fallbacks, float size) {
  std::vector<float> out;
  out.reserve(chars.size());
  for (const char32_t c : chars) {
    const float advance = served_advance(lettering_glyph(c, primary, fallbacks), size);
    // At size 100 the floor is 22 pixels, which also covers glyphs whose advance came back as 0.
    out.push_back(nmaxf(advance, kMinAdvanceShare * size));
  }
  return out;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = 1;
    out.push_back(utf8_decode(text, pos, len));
    pos += len;
  }
  return out;
}

}  // namespace vantrel
