#include "app/ui/keyboard_navigation.h"

#include <deque>
#include <utility>

#include <imgui_internal.h>

#include "app/ui/e2e_probe.h"

namespace vantrel::ui {

namespace {

// A bound on the disabled widgets one Tab passes over before it gives up.
constexpr int kMaxSkips = 64;
// Where a key kept from ImGui is mapped meanwhile: an index no back end fills
// (GLFW's keys end at 348), so the key is never down there. ImGui insists on
// Space being mapped while navigation is on.
constexpr int kParkedKey = IM_ARRAYSIZE(ImGuiIO::KeysDown) - 1;

// The back end's key indices of the keys whose routing changes frame by frame.
struct KeyIndices {
  int space = -1, left = -1, right = -1, up = -1, down = -1, escape = -1, enter = -1, keypad_enter = -1;
};

// One Tab press on its way: backward for Shift+Tab.
struct TabMove {
  bool backward = false;
};

// The move asked of ImGui this frame; `from_nothing`: no widget had the focus.
struct AskedMove {
  TabMove move;
  bool from_nothing = false;
};

struct NavState {
  bool enabled = false;
  KeyIndices keys;
  std::vector<std::string> panels;
  std::deque<TabMove> queued;        // one goes out a frame
  std::optional<AskedMove> in_flight;  // asked of ImGui in this frame
  bool applies_next_frame = false;   // ImGui takes the move's result in the next frame
  std::size_t hops = 0;              // panels one press went through
  int skips = 0;                     // disabled widgets one press passed over
  bool canvas_keys = true;           // this frame
};

NavState& state() {
  static NavState s;  // one interface per program (tests reset it)
  return s;
}

bool key_down(const ImGuiIO& io, int index) { return index >= 0 && io.KeysDown[index]; }

bool ring_shown(const ImGuiContext& g) {
  return g.NavId != 0 && !g.NavDisableHighlight && g.NavIdIsAlive && g.NavWindow &&
         !(g.NavWindow->Flags & ImGuiWindowFlags_NoNavInputs);
}

int panel_index(const ImGuiWindow* window) {
  if (!window) return -1;
  const auto& panels = state().panels;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (panels[i] == window->RootWindow->Name) return static_cast<int>(i);
  return -1;
}

// The next panel after `from` (-1: before the first) that is shown and takes the focus.
ImGuiWindow* next_panel(int from, bool backward) {
  const auto& panels = state().panels;
  const int n = static_cast<int>(panels.size());
  if (n == 0) return nullptr;
  if (from < 0) from = backward ? 0 : n - 1;  // so that the first step lands on an end
  for (int step = 1; step <= n; ++step) {
    const int i = ((from + (backward ? -step : step)) % n + n) % n;
    ImGuiWindow* w = ImGui::FindWindowByName(panels[static_cast<std::size_t>(i)].c_str());
    if (w && (w->Active || w->WasActive) && !(w->Flags & ImGuiWindowFlags_NoNavInputs)) return w;
  }
  return nullptr;
}

// Focuses `window` with no widget picked yet: the move then lands on its first
// widget (or its last, going backward).
void enter_window(ImGuiWindow* window) {
  ImGui::FocusWindow(window);
  ImGuiContext& g = *GImGui;
  g.NavId = 0;
  g.NavLayer = ImGuiNavLayer_Main;
}

// Asks ImGui for the next widget in drawing order, every widget counting (as for
// its own SetKeyboardFocusHere); text fields and number fields are opened for
// typing when they are reached, as ImGui's own Tab does.
void start_tab(TabMove move) {
  ImGuiContext& g = *GImGui;
  NavState& s = state();
  ImGuiWindow* window = g.NavWindow && g.NavWindow->WasActive ? g.NavWindow : nullptr;  // a closed window counts as none
  if (!window || (window->Flags & ImGuiWindowFlags_NoNavInputs)) {
    // Typing in a field outside the navigation (the in-place editor): Tab stays there.
    if (window && g.ActiveId != 0) return;
    ImGuiWindow* panel = next_panel(panel_index(window), move.backward);
    if (!panel) return;
    enter_window(panel);
  }
  // Leaves the field being typed into (a held pointer's widget stays as it is).
  if (g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID) ImGui::ClearActiveID();
  g.NavTabbingDir = move.backward ? -1 : (g.NavId != 0 ? 1 : 0);
  ImGui::NavMoveRequestSubmit(ImGuiDir_None, move.backward ? ImGuiDir_Up : ImGuiDir_Down,
                              ImGuiNavMoveFlags_Tabbing | ImGuiNavMoveFlags_FocusApi,
                              ImGuiScrollFlags_KeepVisibleEdgeX | ImGuiScrollFlags_KeepVisibleEdgeY);
  g.NavTabbingResultFirst.Clear();
  g.NavTabbingCounter = -1;
  s.in_flight = AskedMove{move, g.NavId == 0};
}

// After the frame that scored a Tab: past a panel's last widget the move goes on
// into the next panel; a disabled widget is passed over.
void finish_tab(const AskedMove& asked) {
  ImGuiContext& g = *GImGui;
  NavState& s = state();
  const TabMove move = asked.move;
  s.applies_next_frame = true;
  if (!g.NavMoveSubmitted || !(g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing)) return;  // another move took over
  const ImGuiNavItemData* found = nullptr;
  if (!g.NavMoveScoringItems) {
    found = g.NavTabbingDir == 0 ? &g.NavTabbingResultFirst : &g.NavMoveResultLocal;
  } else if (move.backward && asked.from_nothing && g.NavMoveResultLocal.ID != 0) {
    found = &g.NavMoveResultLocal;  // backward into a window: its last widget
  } else {
    // No widget after the focused one (or before it, backward), or none at all.
    const int at = panel_index(g.NavWindow);
    if (at >= 0 && s.hops < s.panels.size()) {
      if (ImGuiWindow* panel = next_panel(at, move.backward)) {
        ImGui::NavMoveRequestCancel();
        enter_window(panel);
        ++s.hops;
        s.queued.push_front(move);
        return;
      }
    }
    // A window of its own (a dialog, a menu): round again from its other end.
    found = move.backward ? &g.NavMoveResultLocal : &g.NavTabbingResultFirst;
  }
  if (found->ID != 0 && (found->InFlags & ImGuiItemFlags_Disabled) && s.skips < kMaxSkips) {
    ++s.skips;
    g.NavMoveFlags |= ImGuiNavMoveFlags_DontSetNavHighlight;
    g.NavDisableHighlight = true;  // no ring on the widget passed over
    s.queued.push_front(move);
    return;
  }
  s.hops = 0;
  s.skips = 0;
}

}  // namespace

void enable_keyboard_navigation(ImGuiIO& io, std::vector<std::string> panels) {
  NavState& s = state();
  s = NavState{};
  s.enabled = true;
  s.panels = std::move(panels);
  s.keys = {io.KeyMap[ImGuiKey_Space],      io.KeyMap[ImGuiKey_LeftArrow], io.KeyMap[ImGuiKey_RightArrow],
            io.KeyMap[ImGuiKey_UpArrow],    io.KeyMap[ImGuiKey_DownArrow], io.KeyMap[ImGuiKey_Escape],
            io.KeyMap[ImGuiKey_Enter],      io.KeyMap[ImGuiKey_KeyPadEnter]};
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // Tab is ours alone: ImGui's would only go between text fields, and Ctrl+Tab
  // would bring up its own window list.
  io.KeyMap[ImGuiKey_Tab] = kParkedKey;
}

void disable_keyboard_navigation() { state() = NavState{}; }

KeyboardHolder hold_keys(ImGuiIO& io, const std::vector<KeyEvent>& keys) {
  NavState& s = state();
  KeyboardHolder holder;
  holder.text_field = io.WantTextInput;
  if (!s.enabled) return holder;
  ImGuiContext& g = *GImGui;
  // io.WantTextInput follows a field only from the frame after it was clicked into.
  holder.text_field |= g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
  holder.menu = g.OpenPopupStack.Size > 0;
  holder.focus_ring = ring_shown(g);
  s.canvas_keys = holder.canvas();

  // While the canvas has them, Space and the arrows are kept from the navigation,
  // which would otherwise activate or focus some widget.
  const bool widget_keys = !s.canvas_keys;
  io.KeyMap[ImGuiKey_Space] = widget_keys ? s.keys.space : kParkedKey;
  io.KeyMap[ImGuiKey_LeftArrow] = widget_keys ? s.keys.left : kParkedKey;
  io.KeyMap[ImGuiKey_RightArrow] = widget_keys ? s.keys.right : kParkedKey;
  io.KeyMap[ImGuiKey_UpArrow] = widget_keys ? s.keys.up : kParkedKey;
  io.KeyMap[ImGuiKey_DownArrow] = widget_keys ? s.keys.down : kParkedKey;

  // Escape on a focused widget takes the focus away and hands the keys back to
  // the canvas (ImGui's own would step out to the parent window instead).
  bool escape = false;
  for (const KeyEvent& ev : keys) escape |= ev.key == Key::Escape;
  const bool take_focus_away = escape && holder.focus_ring && !holder.text_field && !holder.menu;
  if (take_focus_away) {
    g.NavId = 0;
    g.NavDisableHighlight = true;
    s.queued.clear();
  }
  io.KeyMap[ImGuiKey_Escape] = take_focus_away ? kParkedKey : s.keys.escape;

  // Return activates the focused widget as Space does (ImGui 1.86 has it open
  // number fields for typing only).
  io.NavInputs[ImGuiNavInput_Activate] = 0.0f;
  if (holder.focus_ring && !holder.text_field && (key_down(io, s.keys.enter) || key_down(io, s.keys.keypad_enter)))
    io.NavInputs[ImGuiNavInput_Activate] = 1.0f;

  for (const KeyEvent& ev : keys)
    if (ev.key == Key::Tab && !(ev.mods & (kModCtrl | kModAlt))) s.queued.push_back({(ev.mods & kModShift) != 0});
  return holder;
}

void after_new_frame() {
  NavState& s = state();
  if (!s.enabled) return;
  ImGuiContext& g = *GImGui;
  s.applies_next_frame = false;
  // Alt alone would move the focus into a window's title bar.
  g.NavWindowingToggleLayer = false;
  for (bool clicked : g.IO.MouseClicked) {
    if (!clicked) continue;
    // A pointer click hides the focus (ImGui would show it again on the last
    // widget of a window clicked on its background).
    g.NavDisableHighlight = true;
    s.queued.clear();
    s.hops = 0;
    s.skips = 0;
    break;
  }
  if (!s.queued.empty()) {
    TabMove move = s.queued.front();
    s.queued.pop_front();
    start_tab(move);
  }
}

void after_render() {
  NavState& s = state();
  if (!s.enabled) return;
  if (std::optional<AskedMove> asked = std::exchange(s.in_flight, std::nullopt)) finish_tab(*asked);
  if (e2e_probe_enabled())
    if (std::optional<FocusedRect> r = focused_widget_rect()) e2e_probe_rect("keyboard_focus", r->min, r->max);
}

void focus_ring() {
  ImGuiContext& g = *GImGui;
  ImGui::RenderNavHighlight(g.LastItemData.Rect, g.LastItemData.ID);
}

bool canvas_space_held() {
  const ImGuiIO& io = ImGui::GetIO();
  const NavState& s = state();
  const int key = s.enabled ? s.keys.space : ImGui::GetKeyIndex(ImGuiKey_Space);
  return key_down(io, key) && !io.WantTextInput && (!s.enabled || s.canvas_keys);
}

bool focus_move_pending() {
  const NavState& s = state();
  return !s.queued.empty() || s.applies_next_frame;
}

std::optional<FocusedRect> focused_widget_rect() {
  if (!GImGui) return std::nullopt;
  const ImGuiContext& g = *GImGui;
  if (!ring_shown(g)) return std::nullopt;
  const ImRect rel = g.NavWindow->NavRectRel[g.NavLayer];
  const ImVec2 at = g.NavWindow->DC.CursorStartPos;
  return FocusedRect{ImVec2(rel.Min.x + at.x, rel.Min.y + at.y), ImVec2(rel.Max.x + at.x, rel.Max.y + at.y)};
}

}  // namespace vantrel::ui
