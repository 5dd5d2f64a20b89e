#include "app/ui/interface_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <imgui_freetype.h>

#include "assets/embedded_assets.h"
#include "platform/platform.h"
#include "project/folder_files.h"
#include "util/utf8.h"

namespace vantrel::ui {

namespace {

InterfaceFonts g_fonts;

// Characters added for document texts, and every character the atlas was asked for.
std::string g_extra_text;
std::set<char32_t> g_known;
constexpr std::size_t kMaxExtraGlyphs = 8192;  // our bound on the atlas's growth

// A system face the atlas may use: its bytes and face index, kept alive for
// the atlas (which does not own them).
struct SystemFace {
  std::vector<unsigned char> bytes;
  int index = 0;
};
std::vector<std::unique_ptr<SystemFace>> g_system_faces;

// The system faces are looked up once: an atlas rebuild for new document
// characters must not query fontconfig and read the CJK collection again.
struct SystemFaces {
  bool looked_up = false;
  SystemFace* cjk = nullptr;
  SystemFace* symbols = nullptr;
};
SystemFaces g_found;

// A larger file is not read: our limit, well above the largest CJK collections (about 100 MB).
constexpr std::uint64_t kMaxSystemFontBytes = 256ull << 20;

// Reads the first candidate that parses and has a glyph for `probe`.
SystemFace* find_system_face(const std::vector<platform::FontCandidate>& candidates, char32_t probe) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return nullptr;
  SystemFace* found = nullptr;
  for (const auto& candidate : candidates) {
    // One read of the whole file: the CJK collections are tens of megabytes.
    auto bytes = read_regular_file_capped(candidate.path, kMaxSystemFontBytes);
    if (!bytes || bytes->empty()) continue;
    auto face_data = std::make_unique<SystemFace>();
    face_data->bytes = std::move(*bytes);
    face_data->index = candidate.face_index;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, face_data->bytes.data(), static_cast<FT_Long>(face_data->bytes.size()),
                           candidate.face_index, &face) != 0)
      continue;
    bool covers = FT_Get_Char_Index(face, probe) != 0;
    FT_Done_Face(face);
    if (!covers) continue;
    g_system_faces.push_back(std::move(face_data));
    found = g_system_faces.back().get();
    break;
  }
  FT_Done_FreeType(lib);
  return found;
}

ImFont* add_embedded(ImGuiIO& io, std::string_view asset, float size, const ImWchar* ranges, unsigned flags) {
  auto bytes = embedded_asset(asset);
  if (bytes.empty()) return nullptr;
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;  // embedded bytes live as long as the program
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  return io.Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                        size, &config, ranges);
}

void merge_system(ImGuiIO& io, const SystemFace* face, float size, const ImWchar* ranges, unsigned flags) {
  if (!face) return;
  ImFontConfig config;
  config.MergeMode = true;
  config.FontDataOwnedByAtlas = false;
  config.FontNo = face->index;
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(face->bytes.data()), static_cast<int>(face->bytes.size()),
                                 size, &config, ranges);
}

}  // namespace

const InterfaceFonts& interface_fonts() { return g_fonts; }

void forget_interface_fonts() { g_fonts = {}; }

bool add_interface_glyphs(std::string_view text) {
  if (g_known.empty()) {
    std::string_view base = interface_glyph_text();
    for (std::size_t i = 0; i < base.size();) {
      std::size_t len = 1;
      g_known.insert(utf8_decode(base, i, len));
      i += len;
    }
  }
  bool added = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    char32_t cp = utf8_decode(text, i, len);
    std::size_t start = i;
    i += len;
    // Latin-1 is always in the atlas; U+FFFD stands for bytes that are not UTF-8.
    if (cp < 0x100 || cp == 0xFFFD || cp > 0xFFFF || g_known.contains(cp)) continue;
    if (g_known.size() >= kMaxExtraGlyphs) break;
    g_known.insert(cp);
    g_extra_text.append(text.substr(start, len));
    added = true;
  }
  return added;
}

void install_interface_fonts(ImGuiIO& io, float scale) {
  io.Fonts->Clear();
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();

  static ImVector<ImWchar> ranges;
  ranges.clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  std::string text(interface_glyph_text());
  text += g_extra_text;
  builder.AddText(text.c_str(), text.c_str() + text.size());
  builder.BuildRanges(&ranges);

  if (!g_found.looked_up) {
    g_found.cjk = find_system_face(platform::interface_cjk_candidates(), U'中');
    g_found.symbols = find_system_face(platform::interface_symbol_candidates(), U'↩');
    g_found.looked_up = true;
  }
  SystemFace* cjk = g_found.cjk;
  SystemFace* symbols = g_found.symbols;
  g_fonts = {};
  g_fonts.has_cjk = cjk != nullptr;

  auto family = [&](std::string_view asset, float points, unsigned flags) -> ImFont* {
    float px = points * scale;
    ImFont* font = add_embedded(io, asset, px, ranges.Data, flags);
    if (!font) {
      // Without the embedded face the atlas still needs a base font.
      ImFontConfig config;
      config.SizePixels = px;
      font = io.Fonts->AddFontDefault(&config);
    }
    merge_system(io, cjk, px, ranges.Data, flags);
    merge_system(io, symbols, px, ranges.Data, flags);
    return font;
  };
  constexpr std::string_view kRegular = "fonts/RedHatText-Regular.ttf";
  const unsigned bold = ImGuiFreeTypeBuilderFlags_Bold;
  g_fonts.body = family(kRegular, 14.5f, 0);  // first added: the default font
  g_fonts.tiny = family(kRegular, 10.5f, 0);
  g_fonts.small = family(kRegular, 11.5f, 0);
  g_fonts.note = family(kRegular, 12.5f, 0);
  g_fonts.medium = family(kRegular, 16.0f, 0);
  g_fonts.large = family(kRegular, 20.0f, 0);
  g_fonts.bold = family(kRegular, 14.5f, bold);
  g_fonts.bold_small = family(kRegular, 11.5f, bold);
  g_fonts.bold_medium = family(kRegular, 16.0f, bold);
  g_fonts.bangers = family("fonts/Bangers-Regular.ttf", 16.0f, 0);
  g_fonts.bebas = family("fonts/BebasNeue-Regular.ttf", 16.0f, 0);
  g_fonts.label = family(kRegular, 12.0f, 0);
  g_fonts.field_label = family(kRegular, 11.0f, 0);
  g_fonts.bold_tiny = family(kRegular, 10.5f, bold);
  g_fonts.bold_label = family(kRegular, 12.0f, bold);
  g_fonts.bold_title = family(kRegular, 15.5f, bold);
  {
    ImFontConfig config;
    config.SizePixels = 11.0f * scale;
    g_fonts.mono = io.Fonts->AddFontDefault(&config);
  }
  io.Fonts->Build();
  io.FontDefault = g_fonts.body;
}

}  // namespace vantrel::ui
