#include "app/ui/interface_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <imgui_freetype.h>

#include "assets/embedded_assets.h"
#include "platform/platform.h"
#include "render/text/font_files.h"
#include "util/utf8.h"

namespace vantrel::ui {

namespace {

InterfaceFonts g_fonts;

// Characters added for document texts, and every character the atlas was asked for.
std::string g_extra_text;
std::set<char32_t> g_known;
constexpr std::size_t kMaxExtraGlyphs = 8192;  // our bound on the atlas's growth

// A system face the atlas may use: the file and face index found once, and the file's bytes
// while the atlas is being built (the atlas does not own them, see add_shared_font).
struct SystemFace {
  std::filesystem::path path;
  int index = 0;
  FontBytes bytes;
};

// The system faces are looked up once: an atlas rebuild for new document characters must not
// query fontconfig again. Their bytes are read again for a rebuild (shared with the lettering's
// faces when it is the same file), since between builds the atlas needs none of them.
struct SystemFaces {
  bool looked_up = false;
  std::optional<SystemFace> cjk;
  std::optional<SystemFace> symbols;
};
SystemFaces g_found;

// The first candidate that parses and has a glyph for `probe`, its bytes held.
std::optional<SystemFace> find_system_face(const std::vector<platform::FontCandidate>& candidates, char32_t probe) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return std::nullopt;
  std::optional<SystemFace> found;
  for (const auto& candidate : candidates) {
    // One read of the whole file: the CJK collections are tens of megabytes.
    FontBytes bytes = shared_font_file(candidate.path);
    if (!bytes) continue;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), candidate.face_index, &face) != 0)
      continue;
    bool covers = FT_Get_Char_Index(face, probe) != 0;
    FT_Done_Face(face);
    if (!covers) continue;
    found = SystemFace{candidate.path, candidate.face_index, std::move(bytes)};
    break;
  }
  FT_Done_FreeType(lib);
  return found;
}

// The face's bytes for a build: still held, or read again. False when the file cannot be read
// any more (the atlas is then built without it).
bool hold_bytes(std::optional<SystemFace>& face) {
  if (face && !face->bytes) face->bytes = shared_font_file(face->path);
  return face && face->bytes;
}

// ImGui copies the font bytes of every font it does not own (AddFont duplicates them when
// FontDataOwnedByAtlas is false), so the sixteen sizes of a CJK collection would each hold a
// copy of tens of megabytes. The bytes are handed over as owned, which the atlas takes without
// copying, and the ownership taken back at once: every size reads our one buffer, which the
// atlas never frees and which we keep alive until release_interface_font_inputs.
ImFont* add_shared_font(ImGuiIO& io, std::span<const std::uint8_t> bytes, float size, ImFontConfig config,
                        const ImWchar* ranges) {
  config.FontData = const_cast<std::uint8_t*>(bytes.data());
  config.FontDataSize = static_cast<int>(bytes.size());
  config.FontDataOwnedByAtlas = true;
  config.SizePixels = size;
  config.GlyphRanges = ranges;
  ImFont* font = io.Fonts->AddFont(&config);
  io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

ImFont* add_embedded(ImGuiIO& io, std::string_view asset, float size, const ImWchar* ranges, unsigned flags) {
  auto bytes = embedded_asset(asset);
  if (bytes.empty()) return nullptr;
  ImFontConfig config;  // the embedded bytes live as long as the program
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  return add_shared_font(io, bytes, size, config, ranges);
}

void merge_system(ImGuiIO& io, const std::optional<SystemFace>& face, float size, const ImWchar* ranges,
                  unsigned flags) {
  if (!face || !face->bytes) return;
  ImFontConfig config;
  config.MergeMode = true;
  config.FontNo = face->index;
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  add_shared_font(io, *face->bytes, size, config, ranges);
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
  const std::optional<SystemFace>& cjk = g_found.cjk;
  const std::optional<SystemFace>& symbols = g_found.symbols;
  g_fonts = {};
  g_fonts.has_cjk = hold_bytes(g_found.cjk);
  hold_bytes(g_found.symbols);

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

namespace vantrel::ui {

void release_interface_font_inputs(ImGuiIO& io) {
  if (!io.Fonts->IsBuilt()) return;
  // The fonts keep their glyphs; what built them (and the CPU copy of the texture) is not
  // needed until the next install_interface_fonts, which gathers it again.
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
  if (g_found.cjk) g_found.cjk->bytes.reset();
  if (g_found.symbols) g_found.symbols->bytes.reset();
}

}  // namespace vantrel::ui
