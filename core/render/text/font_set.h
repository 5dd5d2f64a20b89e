// FontSet: the lettering faces (RedHatText, Bangers, BebasNeue carried in the program,
// plus up to three Chinese, Japanese and Korean fallbacks from the system), loading
// them, and choosing the face for an element's text.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "render/text/font_face.h"
#include "util/result.h"

namespace vantrel {

// Immutable once built. Copies (and `clone`) share the parsed faces and their bytes;
// a copy may move to another thread, and one set may serve several threads at once
// (each thread reads glyphs through FreeType faces of its own, see font_face.h).
struct FontSet {
  std::vector<FontFace> cjk_fallbacks;  // Chinese, Japanese, Korean face, missing groups left out
  FontFace regular;                     // RedHatText
  FontFace bangers;                     // Bangers
  FontFace bebas;                       // BebasNeue

  FontSet clone() const { return *this; }
};

// One fallback group: candidate files tried in order; the first that parses and has
// a glyph for `sample` (a character of the group's script) is the group's face.
struct FallbackGroup {
  char32_t sample = 0;
  std::vector<platform::FontCandidate> candidates;
};

// The Chinese, Japanese and Korean groups of this system (platform font lookup).
std::vector<FallbackGroup> system_fallback_groups();

// Builds the set from the embedded faces and the system's fallback groups.
// Fails only when an embedded face does not parse ("embedded RedHatText font: ...",
// likewise Bangers and BebasNeue), a build fault after which the program stops.
// Unreadable or unusable fallback files are skipped silently.
Result<FontSet> load_font_set();
// The same with the given fallback groups (tests pass their own; empty: no fallbacks).
Result<FontSet> load_font_set(std::span<const FallbackGroup> groups);

// The face for an element's text and optional font name (empty = absent): the first
// fallback for text with a character above U+2E7F and no ASCII letter or digit;
// otherwise Bangers when the name contains "Bangers", BebasNeue when it contains
// "Bebas", else RedHatText. The reference points into `fonts`.
const FontFace& pick_font(const FontSet& fonts, std::string_view font_name, std::string_view text);

// Paths of the embedded font files, below assets/.
inline constexpr std::string_view kRegularFontAsset = "fonts/RedHatText-Regular.ttf";
inline constexpr std::string_view kBangersFontAsset = "fonts/Bangers-Regular.ttf";
inline constexpr std::string_view kBebasFontAsset = "fonts/BebasNeue-Regular.ttf";

}  // namespace vantrel
