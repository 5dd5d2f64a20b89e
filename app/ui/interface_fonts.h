// The interface's fonts in the ImGui atlas: the embedded faces with the
// system's Chinese face and a symbol face merged in, at the sizes the bars and
// windows use, with glyph ranges built from the interface's own texts. The first
// atlas is built at start-up; one with new document characters is built on a
// worker thread and swapped in between frames.
#pragma once

#include <memory>
#include <string_view>

#include <imgui.h>

namespace vantrel::ui {

struct InterfaceFonts {
  ImFont* body = nullptr;      // RedHatText 14.5 (the default font)
  ImFont* tiny = nullptr;      // 10.5
  ImFont* small = nullptr;     // 11.5, secondary labels
  ImFont* note = nullptr;      // 12.5, descriptions under headings
  ImFont* medium = nullptr;    // 16
  ImFont* large = nullptr;     // 20
  ImFont* bold = nullptr;      // synthetic bold 14.5
  ImFont* bold_small = nullptr;  // synthetic bold 11.5
  ImFont* bold_medium = nullptr;  // synthetic bold 16
  ImFont* bangers = nullptr;   // Bangers 16
  ImFont* bebas = nullptr;     // Bebas 16
  // The inspector's sizes: row labels, field-card labels, strong small labels, the title.
  ImFont* label = nullptr;        // 12
  ImFont* field_label = nullptr;  // 11
  ImFont* bold_tiny = nullptr;    // synthetic bold 10.5
  ImFont* bold_label = nullptr;   // synthetic bold 12
  ImFont* bold_title = nullptr;   // synthetic bold 15.5
  ImFont* mono = nullptr;         // the built-in monospace face at 11, for colour texts
  bool has_cjk = false;        // a Chinese face was merged in
};

// The fonts installed by `install_interface_fonts` (all null before).
const InterfaceFonts& interface_fonts();

// Drops the pointers into an atlas about to be destroyed (with its ImGui context). First waits
// for an atlas being built and drops one not swapped in: a build allocates through the current
// context, so it must be over before the context goes.
void forget_interface_fonts();

// Builds the atlas into io.Fonts on this thread (at start-up; an atlas on the way is dropped);
// `scale` is the window's content scale (logical points to pixels).
void install_interface_fonts(ImGuiIO& io, float scale);

// Lets go of what built the atlas once its texture is uploaded: the font bytes, the glyph
// ranges and the CPU copy of the texture (tens of megabytes with a CJK face). The fonts keep
// their glyphs; the next install_interface_fonts reads the faces again.
void release_interface_font_inputs(ImGuiIO& io);

// Every character beyond ASCII that the interface's texts use.
std::string_view interface_glyph_text();

// Notes the characters of `text` (document texts shown in the interface) that
// the atlas lacks; true when any was new, and the caller then asks for an atlas
// that holds them (request_interface_atlas).
bool add_interface_glyphs(std::string_view text);

// An atlas that is no context's own, made and freed through ImGui's allocator (IM_NEW,
// IM_DELETE), so that a context may also take it over and free it.
struct AtlasDelete {
  void operator()(ImFontAtlas* atlas) const;
};
using OwnedAtlas = std::unique_ptr<ImFontAtlas, AtlasDelete>;

// Asks for an atlas with every character noted so far, built at `scale` on a worker thread
// with the same faces, sizes and flags as install_interface_fonts; the current atlas keeps
// drawing meanwhile (a missing character shows as the fallback glyph). Characters noted while
// one is being built go into the next build. The worker wakes the frame loop when it is done.
void request_interface_atlas(float scale);

// True from a request until its atlas is swapped in (or could not be built): the frame loop
// keeps drawing, the screenshot tour waits.
bool interface_atlas_on_the_way();

// Between frames on the interface thread: when an atlas asked for is built, it becomes
// io.Fonts and the default font, and interface_fonts() points into it. Returns the atlas it
// replaced (null: nothing changed); the caller then uploads the new texture, calls
// release_interface_font_inputs, and frees the old atlas, whose last frame is rendered.
OwnedAtlas swap_in_interface_atlas(ImGuiIO& io);

}  // namespace vantrel::ui
