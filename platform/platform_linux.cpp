// Linux implementation of the OS layer's system services: GLib for the XDG
// folders, fontconfig for font lookup.
#include "platform/platform.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <string>

namespace vantrel::platform {

std::filesystem::path settings_folder() {
  const gchar* base = g_get_user_config_dir();
  if (!base || !*base) return {};
  return std::filesystem::path(base) / "Vantrel";
}

namespace {

// Fonts matching a fontconfig pattern such as ":lang=zh-cn:style=Bold", best first.
std::vector<FontCandidate> fc_query(const std::string& pattern_text) {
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
      for (int i = 0; i < set->nfont && out.size() < 8; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        out.push_back({std::filesystem::path(reinterpret_cast<const char*>(file)), index});
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return out;
}

}  // namespace

std::vector<FontCandidate> lettering_fallback_candidates(FallbackScript script) {
  switch (script) {
    case FallbackScript::Chinese: return fc_query("sans-serif:lang=zh-cn:weight=bold");
    case FallbackScript::Japanese: return fc_query("sans-serif:lang=ja:weight=bold");
    case FallbackScript::Korean: return fc_query("sans-serif:lang=ko:weight=bold");
  }
  return {};
}

std::vector<FontCandidate> interface_cjk_candidates() { return fc_query("sans-serif:lang=zh-cn"); }

std::vector<FontCandidate> interface_symbol_candidates() { return fc_query("DejaVu Sans"); }

}  // namespace vantrel::platform
