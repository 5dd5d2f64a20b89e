#include "app/ui/interface_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <imgui_freetype.h>

#include "app/ui/interface_atlas_worker.h"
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

// The system faces are looked up once (an atlas for new document characters must not query
// fontconfig again). Their bytes are read again for each build (shared with the lettering's
// faces when it is the same file), since between builds the atlas needs none of them.
struct SystemFaces {
  bool looked_up = false;
  std::optional<FontFile> cjk;
  std::optional<FontFile> symbols;
};
SystemFaces g_found;

// What the current atlas was built from, until release_interface_font_inputs.
HeldFontInputs g_held;

// Atlases with new characters on the way (made on the first request).
std::unique_ptr<InterfaceAtlasWorker> g_worker;

// The first candidate that parses and has a glyph for `probe`; its bytes stay in `bytes` for
// the build that follows.
std::optional<FontFile> find_system_face(const std::vector<platform::FontCandidate>& candidates, char32_t probe,
                                         FontBytes& bytes) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return std::nullopt;
  std::optional<FontFile> found;
  for (const auto& candidate : candidates) {
    // One read of the whole file: the CJK collections are tens of megabytes.
    FontBytes read = shared_font_file(candidate.path);
    if (!read) continue;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, read->data(), static_cast<FT_Long>(read->size()), candidate.face_index, &face) != 0)
      continue;
    bool covers = FT_Get_Char_Index(face, probe) != 0;
    FT_Done_Face(face);
    if (!covers) continue;
    found = FontFile{candidate.path, candidate.face_index};
    bytes = std::move(read);
    break;
  }
  FT_Done_FreeType(lib);
  return found;
}

// Looks the system faces up on the first call; `held` keeps the bytes read for it, so that the
// build that follows reads the same buffer.
void look_up_system_faces(HeldFontInputs& held) {
  if (g_found.looked_up) return;
  g_found.cjk = find_system_face(platform::interface_cjk_candidates(), U'中', held.cjk);
  g_found.symbols = find_system_face(platform::interface_symbol_candidates(), U'↩', held.symbols);
  g_found.looked_up = true;
}

// Every character the atlas is to hold beyond the default ranges.
InterfaceAtlasInput atlas_input(float scale) {
  InterfaceAtlasInput input;
  input.glyph_text = std::string(interface_glyph_text()) + g_extra_text;
  input.scale = scale;
  input.cjk = g_found.cjk;
  input.symbols = g_found.symbols;
  return input;
}

// ImGui copies the font bytes of every font it does not own (AddFont duplicates them when
// FontDataOwnedByAtlas is false), so the sixteen sizes of a CJK collection would each hold a
// copy of tens of megabytes. The bytes are handed over as owned, which the atlas takes without
// copying, and the ownership taken back at once: every size reads our one buffer, which the
// atlas never frees and which we keep alive until release_interface_font_inputs.
ImFont* add_shared_font(ImFontAtlas& atlas, std::span<const std::uint8_t> bytes, float size, ImFontConfig config,
                        const ImWchar* ranges) {
  config.FontData = const_cast<std::uint8_t*>(bytes.data());
  config.FontDataSize = static_cast<int>(bytes.size());
  config.FontDataOwnedByAtlas = true;
  config.SizePixels = size;
  config.GlyphRanges = ranges;
  ImFont* font = atlas.AddFont(&config);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

ImFont* add_embedded(ImFontAtlas& atlas, std::string_view asset, float size, const ImWchar* ranges, unsigned flags) {
  auto bytes = embedded_asset(asset);
  if (bytes.empty()) return nullptr;
  ImFontConfig config;  // the embedded bytes live as long as the program
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  return add_shared_font(atlas, bytes, size, config, ranges);
}

void merge_system(ImFontAtlas& atlas, const std::optional<FontFile>& face, const FontBytes& bytes, float size,
                  const ImWchar* ranges, unsigned flags) {
  if (!face || !bytes) return;
  ImFontConfig config;
  config.MergeMode = true;
  config.FontNo = face->index;
  config.FontBuilderFlags = flags;
  config.OversampleH = 1;
  add_shared_font(atlas, *bytes, size, config, ranges);
}

// Builds `atlas` (cleared first) from `input`: the same faces, sizes and flags whichever thread
// builds it. It touches no ImGui context, so it may run on a worker for an atlas no context
// uses. `held` receives what the atlas points to until its input is cleared.
InterfaceFonts build_fonts(ImFontAtlas& atlas, const InterfaceAtlasInput& input, HeldFontInputs& held) {
  atlas.Clear();
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();

  ImVector<ImWchar> built;
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(atlas.GetGlyphRangesDefault());
  builder.AddText(input.glyph_text.data(), input.glyph_text.data() + input.glyph_text.size());
  builder.BuildRanges(&built);
  held.ranges.assign(built.begin(), built.end());
  const ImWchar* ranges = held.ranges.data();

  // A face whose file cannot be read any more is left out of this build.
  if (input.cjk && !held.cjk) held.cjk = shared_font_file(input.cjk->path);
  if (input.symbols && !held.symbols) held.symbols = shared_font_file(input.symbols->path);
  InterfaceFonts fonts;
  fonts.has_cjk = input.cjk && held.cjk;

  auto family = [&](std::string_view asset, float points, unsigned flags) -> ImFont* {
    float px = points * input.scale;
    ImFont* font = add_embedded(atlas, asset, px, ranges, flags);
    if (!font) {
      // Without the embedded face the atlas still needs a base font.
      ImFontConfig config;
      config.SizePixels = px;
      font = atlas.AddFontDefault(&config);
    }
    merge_system(atlas, input.cjk, held.cjk, px, ranges, flags);
    merge_system(atlas, input.symbols, held.symbols, px, ranges, flags);
    return font;
  };
  constexpr std::string_view kRegular = "fonts/RedHatText-Regular.ttf";
  const unsigned bold = ImGuiFreeTypeBuilderFlags_Bold;
  fonts.body = family(kRegular, 14.5f, 0);  // first added: the default font
  fonts.tiny = family(kRegular, 10.5f, 0);
  fonts.small = family(kRegular, 11.5f, 0);
  fonts.note = family(kRegular, 12.5f, 0);
  fonts.medium = family(kRegular, 16.0f, 0);
  fonts.large = family(kRegular, 20.0f, 0);
  fonts.bold = family(kRegular, 14.5f, bold);
  fonts.bold_small = family(kRegular, 11.5f, bold);
  fonts.bold_medium = family(kRegular, 16.0f, bold);
  fonts.bangers = family("fonts/Bangers-Regular.ttf", 16.0f, 0);
  fonts.bebas = family("fonts/BebasNeue-Regular.ttf", 16.0f, 0);
  fonts.label = family(kRegular, 12.0f, 0);
  fonts.field_label = family(kRegular, 11.0f, 0);
  fonts.bold_tiny = family(kRegular, 10.5f, bold);
  fonts.bold_label = family(kRegular, 12.0f, bold);
  fonts.bold_title = family(kRegular, 15.5f, bold);
  {
    ImFontConfig config;
    config.SizePixels = 11.0f * input.scale;
    fonts.mono = atlas.AddFontDefault(&config);
  }
  atlas.Build();
  return fonts;
}

// The worker's build: a new atlas with its pixels in the form the OpenGL back end uploads, so
// that the interface thread only hands them to the GPU.
std::unique_ptr<BuiltInterfaceAtlas> build_interface_atlas(const InterfaceAtlasInput& input) {
  auto built = std::make_unique<BuiltInterfaceAtlas>();
  built->atlas.reset(IM_NEW(ImFontAtlas)());
  built->fonts = build_fonts(*built->atlas, input, built->held);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  if (built->atlas->IsBuilt()) built->atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (!pixels) return nullptr;
  return built;
}

}  // namespace

void AtlasDelete::operator()(ImFontAtlas* atlas) const {
  if (atlas) IM_DELETE(atlas);
}

const InterfaceFonts& interface_fonts() { return g_fonts; }

void forget_interface_fonts() {
  g_worker.reset();
  g_fonts = {};
}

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
  // Builds never overlap: ImGui's embedded face is decompressed through static buffers.
  g_worker.reset();
  HeldFontInputs held;
  look_up_system_faces(held);
  g_fonts = build_fonts(*io.Fonts, atlas_input(scale), held);
  g_held = std::move(held);
  io.FontDefault = g_fonts.body;
}

void request_interface_atlas(float scale) {
  HeldFontInputs unused;  // found at start-up by install_interface_fonts; no bytes are needed here
  look_up_system_faces(unused);
  if (!g_worker) g_worker = std::make_unique<InterfaceAtlasWorker>(build_interface_atlas);
  g_worker->request(atlas_input(scale));
}

bool interface_atlas_on_the_way() { return g_worker && g_worker->on_the_way(); }

OwnedAtlas swap_in_interface_atlas(ImGuiIO& io) {
  if (!g_worker) return nullptr;
  std::unique_ptr<BuiltInterfaceAtlas> built = g_worker->take();
  if (!built) return nullptr;
  // The context frees whatever io.Fonts is when it goes; the atlas it had comes back to us.
  OwnedAtlas old(std::exchange(io.Fonts, built->atlas.release()));
  g_fonts = built->fonts;
  g_held = std::move(built->held);
  io.FontDefault = g_fonts.body;
  return old;
}

void release_interface_font_inputs(ImGuiIO& io) {
  if (!io.Fonts->IsBuilt()) return;
  // The fonts keep their glyphs; what built them (and the CPU copy of the texture) is not
  // needed until the next build, which gathers it again.
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
  g_held = {};
}

}  // namespace vantrel::ui
