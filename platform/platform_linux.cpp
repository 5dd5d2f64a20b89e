// Linux implementation of the OS layer's system services: GLib for the XDG
// folders, fontconfig for font lookup.
#include "platform/platform.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <malloc.h>

#include <string>

namespace vantrel::platform {

bool is_unicode_alphanumeric(char32_t c) {
  auto ch = static_cast<gunichar>(c);
  if (g_unichar_isalpha(ch)) return true;
  switch (g_unichar_type(ch)) {
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER: return true;
    default: return false;
  }
}

void return_free_memory() { malloc_trim(0); }

std::filesystem::path settings_folder() {
  const gchar* base = g_get_user_config_dir();
  if (!base || !*base) return {};
  return std::filesystem::path(base) / "Vantrel";
}

namespace {

// Fonts matching a fontconfig pattern such as "sans-serif:lang=zh-cn:weight=bold",
// best first. fontconfig always answers something (DejaVu when no CJK font is
// installed), so a font counts only when its character set holds `sample`.
std::vector<FontCandidate> fc_query(const std::string& pattern_text, char32_t sample) {
  constexpr std::size_t kMaxCandidates = 8;
  std::vector<FontCandidate> out;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text.c_str()));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    if (set) {
      for (int i = 0; i < set->nfont && out.size() < kMaxCandidates; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
        if (!FcCharSetHasChar(chars, static_cast<FcChar32>(sample))) continue;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        FontCandidate candidate{std::filesystem::path(reinterpret_cast<const char*>(file)), index};
        bool seen = false;
        for (const FontCandidate& c : out) seen = seen || (c.path == candidate.path && c.face_index == index);
        if (!seen) out.push_back(std::move(candidate));
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return out;
}

// A character every face of the script has: 中, あ, 한.
constexpr char32_t kChineseSample = 0x4E2D;
constexpr char32_t kJapaneseSample = 0x3042;
constexpr char32_t kKoreanSample = 0xD55C;

}  // namespace

std::vector<FontCandidate> lettering_fallback_candidates(FallbackScript script) {
  // Bold sans first, as lettering wants; fontconfig sorts lighter faces after it.
  switch (script) {
    case FallbackScript::Chinese: return fc_query("sans-serif:lang=zh-cn:weight=bold", kChineseSample);
    case FallbackScript::Japanese: return fc_query("sans-serif:lang=ja:weight=bold", kJapaneseSample);
    case FallbackScript::Korean: return fc_query("sans-serif:lang=ko:weight=bold", kKoreanSample);
  }
  return {};
}

std::vector<FontCandidate> interface_cjk_candidates() {
  return fc_query("sans-serif:lang=zh-cn:weight=regular", kChineseSample);
}

std::vector<FontCandidate> interface_symbol_candidates() {
  constexpr char32_t kReturnArrow = 0x21A9;  // ↩, missing from the CJK faces
  return fc_query("DejaVu Sans", kReturnArrow);
}

}  // namespace vantrel::platform
