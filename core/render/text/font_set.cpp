/*
 * Assembles the lettering faces and picks one for a whole text. The three embedded faces load
 * first, and a failure there ends the load; each fallback group then adds at most one face, in
 * group order. That order matters later, since both the choice here and the per-character lookup
 * take the first fallback that fits.
 */
#include "render/text/font_set.h"

#include <map>

#include "assets/embedded_assets.h"
#include "render/text/font_files.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

// The face keeps no owner for these bytes, so the embedded asset must outlive every copy of the
// handle.
Result<FontFace> load_embedded(std::string_view asset, std::string_view label) {
  auto face = FontFace::from_static(embedded_asset(asset), 0);
  if (!face) return make_error("embedded " + std::string(label) + " font: " + face.error());
  return face;
}

}  // namespace

// Group order sets priority: a Han character found in both the Chinese and the Japanese face is
// served by the Chinese one.
std::vector<FallbackGroup> system_fallback_groups() {
  using platform::FallbackScript;
  return {
      {0x4E2D, platform::lettering_fallback_candidates(FallbackScript::Chinese)},   // 中
      {0x3042, platform::lettering_fallback_candidates(FallbackScript::Japanese)},  // あ
      {0xD55C, platform::lettering_fallback_candidates(FallbackScript::Korean)},    // 한
  };
}

Result<FontSet> load_font_set() {
  const std::vector<FallbackGroup> groups = system_fallback_groups();
  return load_font_set(groups);
}

Result<FontSet> load_font_set(std::span<const FallbackGroup> groups) {
  FontSet set;
  auto regular = load_embedded(kRegularFontAsset, "RedHatText");
  if (!regular) return make_error(regular.error());
  auto bangers = load_embedded(kBangersFontAsset, "Bangers");
  if (!bangers) return make_error(bangers.error());
  auto bebas = load_embedded(kBebasFontAsset, "BebasNeue");
  if (!bebas) return make_error(bebas.error());
  set.regular = std::move(*regular);
  set.bangers = std::move(*bangers);
  set.bebas = std::move(*bebas);

  // Several groups often name faces of one collection file: read each file once and
  // let its faces share the bytes (with the interface's faces too, when it reads the same file).
  std::map<std::filesystem::path, FontBytes> files;
  for (const FallbackGroup& group : groups) {
    for (const platform::FontCandidate& candidate : group.candidates) {
      auto [it, inserted] = files.try_emplace(candidate.path);
      // A failed read stays in the map as null, so later candidates naming the same path skip it
      // without another attempt.
      if (inserted) it->second = shared_font_file(candidate.path);
      if (!it->second) continue;
      auto face = FontFace::from_bytes(it->second, candidate.face_index);
      if (!face) continue;
      // A sample of 0 turns this check off, and any face that parses is accepted.
      if (group.sample != 0 && !face->has_glyph(group.sample)) continue;
      set.cjk_fallbacks.push_back(std::move(*face));
      break;
    }
  }
  return set;
}

const FontFace& pick_font(const FontSet& fonts, std::string_view font_name, std::string_view text) {
  bool has_wide = false;
  bool has_ascii_alnum = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = 1;
    const char32_t c = utf8_decode(text, pos, len);
    pos += len;
    if (c > 0x2E7F) has_wide = true;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) has_ascii_alnum = true;
  }
  // 中文 alone takes the first loaded fallback, whatever its script, while 中文A keeps the face chosen
  // by name.
  if (has_wide && !has_ascii_alnum && !fonts.cjk_fallbacks.empty()) return fonts.cjk_fallbacks.front();
  // The match is case-sensitive, and a name containing both words gets Bangers.
  if (font_name.find("Bangers") != std::string_view::npos) return fonts.bangers;
  if (font_name.find("Bebas") != std::string_view::npos) return fonts.bebas;
  return fonts.regular;
}

}  // namespace vantrel
