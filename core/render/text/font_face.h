// FontFace: a parsed font shared between threads, answering glyph ids, metrics and
// outlines in font units.
//
// A face is a reference-counted handle: copies share the font bytes and the parsed
// metrics, never the data. FreeType faces are not thread-safe, so each thread that
// asks a face for glyphs opens its own FreeType face over the shared bytes (kept in
// a per-thread cache and released when the last handle of the face is gone).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/result.h"

namespace vantrel {

// Bytes of a font file; shared by every face that reads from the file.
using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class OutlineVerb : std::uint8_t { Line, Quad, Cubic };

struct OutlinePoint {
  float x = 0.0f;
  float y = 0.0f;  // font units, y grows upward
  bool operator==(const OutlinePoint&) const = default;
};

// One curve of an outline: p[0] is its start; a line ends at p[1], a quadratic
// at p[2] (control p[1]), a cubic at p[3] (controls p[1], p[2]).
struct OutlineCurve {
  OutlineVerb verb = OutlineVerb::Line;
  std::array<OutlinePoint, 4> p{};
  const OutlinePoint& end() const { return p[verb == OutlineVerb::Line ? 1 : verb == OutlineVerb::Quad ? 2 : 3]; }
};

// A glyph's outline in font units: its curves, contour after contour (each contour
// ends where it began), and the bounding box of all its points, controls included.
struct GlyphOutline {
  std::vector<OutlineCurve> curves;
  float x_min = 0.0f, y_min = 0.0f, x_max = 0.0f, y_max = 0.0f;
};

class FontFace {
 public:
  FontFace() = default;  // an empty handle: no glyphs, zero metrics

  // Parses face `face_index` of the bytes. Fails with FreeType's error text when the
  // bytes are not a font, or when the face has no vertical extent (ascent <= descent).
  static Result<FontFace> from_bytes(FontBytes bytes, int face_index);
  // The same over bytes that live as long as the program (the embedded fonts).
  static Result<FontFace> from_static(std::span<const std::uint8_t> bytes, int face_index);

  bool valid() const { return impl_ != nullptr; }
  explicit operator bool() const { return valid(); }

  // ---- Metrics, from the face's horizontal header, font units -------------
  int ascent() const;   // above the baseline, positive
  int descent() const;  // below the baseline, negative
  // Pixels per font unit at a text size: size / (ascent - descent).
  float unit_scale(float size) const;
  std::string family_name() const;

  // ---- Glyphs: safe to call from any thread -------------------------------
  std::uint32_t glyph_index(char32_t c) const;  // 0: the face has no glyph for c
  bool has_glyph(char32_t c) const { return glyph_index(c) != 0; }
  int advance_units(std::uint32_t glyph) const;  // horizontal advance, font units
  // The glyph's outline; nothing for a glyph without contours (a space).
  std::optional<GlyphOutline> outline(std::uint32_t glyph) const;

  // True when both handles refer to the same parsed face.
  bool same_face(const FontFace& other) const { return impl_ == other.impl_; }

  struct Impl;

 private:
  explicit FontFace(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  static Result<FontFace> parse(std::shared_ptr<const void> keep_alive, std::span<const std::uint8_t> bytes,
                                int face_index);
  std::shared_ptr<const Impl> impl_;
};

}  // namespace vantrel
