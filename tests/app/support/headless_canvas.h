// The canvas panel in headless ImGui frames: an ImGui context without a window, a
// canvas region at (200, 50) to (1100, 750), and one show_canvas per frame.
#pragma once

#include <imgui.h>

#include "app/state/editor_app.h"
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

// Runs the canvas panel through complete ImGui frames without a renderer: a test sets the io
// fields, then calls frame to have them take effect. The constructor makes the context those io
// fields belong to, so it must run before a test touches them, and the destructor ends it.
inline constexpr int kSpaceKey = 32;

struct HeadlessCanvas {
  ImGuiContext* context = ImGui::CreateContext();
  PanelRegion region{ImVec2(200, 50), ImVec2(1100, 750)};
  bool draw_canvas = true;
  HeadlessCanvas() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440.0f, 900.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Space] = kSpaceKey;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas, which NewFrame requires; the pixels themselves
    // go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessCanvas() {
    release_canvas_picture();
    ImGui::DestroyContext(context);
  }
  void frame(EditorApp& app) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(region.min);
    ImGui::SetNextWindowSize(ImVec2(region.width(), region.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse);
    if (draw_canvas) show_canvas(app, region);
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::Render();
    // A notch set by a test counts for one frame, so frames(app, 30) scrolls once, not thirty
    // times.
    ImGui::GetIO().MouseWheel = 0.0f;
  }
  void frames(EditorApp& app, int n) {
    for (int i = 0; i < n; ++i) frame(app);
  }
};

}  // namespace vantrel::ui
