// Named screen rectangles and values for end-to-end runs with real input.
// When the shell enables it (the environment names a probe file), the drawing
// code records where its widgets are, and the frame writes them to that file
// whenever they change, so a driving script clicks a widget by its name rather
// than by guessed pixels. Disabled, every call returns at once.
//
// File format, one record a line, in name order:
//   rect NAME x0 y0 x1 y1      (window coordinates, pixels)
//   value NAME number
#pragma once

#include <filesystem>
#include <string>

#include <imgui.h>

namespace vantrel::ui {

// Turns probing on, writing to `file` (through a temporary file and a rename,
// so a reader never sees half a file). An empty path turns it off.
void e2e_probe_enable(const std::filesystem::path& file);
bool e2e_probe_enabled();

// Records the rectangle of the last ImGui item under `name`.
void e2e_probe(const std::string& name);
void e2e_probe_rect(const std::string& name, ImVec2 min, ImVec2 max);
void e2e_probe_value(const std::string& name, double number);

// Called by the frame: forget the last frame's records / write this frame's
// when they differ from what the file holds.
void e2e_probe_begin_frame();
void e2e_probe_end_frame();

// The file's text for this frame's records (what end_frame would write).
std::string e2e_probe_text();

}  // namespace vantrel::ui
