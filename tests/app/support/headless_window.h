// The whole main window in headless ImGui frames, driven as the shell drives it:
// keyboard navigation on, each frame's key presses and held keys routed by who
// has the keyboard, the frame logic's keyboard step, then the drawing. The
// widget probes tell where things are.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <imgui.h>

#include "app/frame/frame_update.h"
#include "app/support/app_fixture.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/main_window.h"
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

struct ProbedRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ImVec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  bool operator==(const ProbedRect&) const = default;
};

class HeadlessWindow {
 public:
  HeadlessWindow() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440, 900);
    io.DeltaTime = 1.0f / 60.0f;
    // The key map of ImGui's GLFW back end.
    io.KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = GLFW_KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = GLFW_KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
    io.KeyMap[ImGuiKey_Space] = GLFW_KEY_SPACE;
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    io.KeyMap[ImGuiKey_KeyPadEnter] = GLFW_KEY_KP_ENTER;
    io.KeyMap[ImGuiKey_Escape] = GLFW_KEY_ESCAPE;
    io.KeyMap[ImGuiKey_Delete] = GLFW_KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
    install_interface_fonts(io, 1.0f);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    enable_keyboard_navigation(io, panel_tab_order());
    e2e_probe_enable(test::scratch_dir("headless-window") / "probe.txt");
  }
  ~HeadlessWindow() {
    e2e_probe_enable({});
    disable_keyboard_navigation();
    release_canvas_picture();
    forget_interface_fonts();
    ImGui::DestroyContext(context_);
  }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  // One frame: `presses` are the frame's key events; `held` the GLFW keys down.
  void frame(EditorApp& app, std::vector<KeyEvent> presses = {}, std::vector<int> held = {}) {
    ImGuiIO& io = ImGui::GetIO();
    for (bool& down : io.KeysDown) down = false;
    for (int key : held) io.KeysDown[key] = true;
    io.KeyShift = false;
    for (const KeyEvent& ev : presses) io.KeyShift |= (ev.mods & kModShift) != 0;
    FrameInput input;
    input.keys = std::move(presses);
    const KeyboardHolder holder = hold_keys(io, input.keys);
    input.text_focus = holder.text_field;
    input.widget_focus = holder.focus_ring;
    input.menu_open = holder.menu;
    WindowCommands out;
    const bool lang = run_frame_logic(app, input, out);
    e2e_probe_begin_frame();
    ImGui::NewFrame();
    after_new_frame();
    draw_main_window(app, lang, layout_, 1.0f);
    ImGui::Render();
    after_render();
    io.MouseWheel = 0.0f;
  }
  void frames(EditorApp& app, int n) {
    for (int i = 0; i < n; ++i) frame(app);
  }
  // A key pressed in one frame and let go in the next; a frame more shows the result.
  void press(EditorApp& app, Key key, int glfw_key, std::uint8_t mods = kModNone) {
    frame(app, {{key, mods}}, {glfw_key});
    frames(app, 2);
  }
  void tab(EditorApp& app, bool backward = false) {
    press(app, Key::Tab, GLFW_KEY_TAB, backward ? kModShift : kModNone);
  }
  // A primary click at `at` (button down in one frame, up in the next).
  void click(EditorApp& app, ImVec2 at, int button = 0) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame(app);
    io.MouseDown[button] = true;
    frame(app);
    io.MouseDown[button] = false;
    frames(app, 2);
  }

  // The rectangle probed under `name` in the last frame.
  std::optional<ProbedRect> rect(const std::string& name) const {
    std::istringstream in(e2e_probe_text());
    std::string kind, key;
    while (in >> kind >> key) {
      if (kind == "rect") {
        ProbedRect r;
        in >> r.x0 >> r.y0 >> r.x1 >> r.y1;
        if (key == name) return r;
      } else {
        std::string rest;
        std::getline(in, rest);
      }
    }
    return std::nullopt;
  }
  // Tabs (at most `limit` times) until the focused widget is the one probed as `name`.
  bool tab_to(EditorApp& app, const std::string& name, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      std::optional<ProbedRect> focus = rect("keyboard_focus"), target = rect(name);
      if (focus && target && *focus == *target) return true;
      tab(app);
    }
    return false;
  }

 private:
  ImGuiContext* context_;
  MainWindowLayout layout_;
};

}  // namespace vantrel::ui
