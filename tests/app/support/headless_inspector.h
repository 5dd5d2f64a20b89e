// The inspector drawn in a headless ImGui context (no window, no GL), fed
// pointer input frame by frame; the widget probes tell where things are.
#pragma once

#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "app/state/editor_app.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/panels/panels.h"
#include "support/test_support.h"

namespace vantrel::ui {

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ImVec2 at(float fx, float fy) const { return {x0 + (x1 - x0) * fx, y0 + (y1 - y0) * fy}; }
};

// An ImGui context with no window; the inspector is drawn in a fixed window
// where the main window puts it, and the widget probes tell where things are.
class HeadlessInspector {
 public:
  static constexpr int kEnterKey = 13;
  // With the interface's own fonts (the sizes the kit picks), else ImGui's one default font.
  explicit HeadlessInspector(bool with_interface_fonts = false)
      : context_(ImGui::CreateContext()), interface_fonts_(with_interface_fonts) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440, 900);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (with_interface_fonts) install_interface_fonts(io, 1.0f);
    else io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    e2e_probe_enable(test::scratch_dir("inspector-probe") / "probe.txt");
  }
  ~HeadlessInspector() {
    e2e_probe_enable({});
    if (interface_fonts_) forget_interface_fonts();
    ImGui::DestroyContext(context_);
  }

  void frame(EditorApp& app, ImVec2 mouse, bool down, bool ctrl = false, bool enter = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    io.KeyCtrl = ctrl;
    io.KeyMap[ImGuiKey_Enter] = kEnterKey;
    io.KeysDown[kEnterKey] = enter;
    e2e_probe_begin_frame();
    ImGui::NewFrame();
    PanelRegion region{ImVec2(1144, 50), ImVec2(1440, 900)};
    ImGui::SetNextWindowPos(region.min);
    ImGui::SetNextWindowSize(ImVec2(region.width(), region.height()));
    ImGui::Begin("##inspector", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                              ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    show_inspector_panel(app, region);
    ImGui::End();
    ImGui::Render();
  }

  // Whether the last frame probed NAME.
  bool has(const std::string& name) const {
    std::istringstream in(e2e_probe_text());
    std::string kind, key, rest;
    while (in >> kind >> key) {
      if (key == name) return true;
      std::getline(in, rest);
    }
    return false;
  }

  // The probed rectangle NAME of the last frame (fails the test when absent).
  Rect rect(const std::string& name) const {
    std::istringstream in(e2e_probe_text());
    std::string kind, key;
    Rect r;
    while (in >> kind >> key) {
      if (kind == "rect" && key == name) {
        in >> r.x0 >> r.y0 >> r.x1 >> r.y1;
        return r;
      }
      std::string rest;
      std::getline(in, rest);
    }
    ADD_FAILURE() << "no probe " << name << " in\n" << e2e_probe_text();
    return r;
  }

 private:
  ImGuiContext* context_;
  bool interface_fonts_ = false;
};

}  // namespace vantrel::ui
