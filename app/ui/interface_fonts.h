// The interface's fonts in the ImGui atlas: the embedded faces with the
// system's Chinese face and a symbol face merged in, at the sizes the bars and
// windows use, with glyph ranges built from the interface's own texts.
#pragma once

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

// Drops the pointers into an atlas about to be destroyed (with its ImGui context).
void forget_interface_fonts();

// Builds the atlas; `scale` is the window's content scale (logical points to pixels).
void install_interface_fonts(ImGuiIO& io, float scale);

// Lets go of what built the atlas once its texture is uploaded: the font bytes, the glyph
// ranges and the CPU copy of the texture (tens of megabytes with a CJK face). The fonts keep
// their glyphs; the next install_interface_fonts reads the faces again.
void release_interface_font_inputs(ImGuiIO& io);

// Every character beyond ASCII that the interface's texts use.
std::string_view interface_glyph_text();

// Notes the characters of `text` (document texts shown in the interface) that
// the atlas lacks; true when any was new, and the caller then rebuilds the
// atlas with install_interface_fonts between frames and uploads it again.
bool add_interface_glyphs(std::string_view text);

}  // namespace vantrel::ui
