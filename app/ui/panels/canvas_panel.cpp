// The central canvas: claims its area as one interactive region, fits, zooms and pans
// the view, builds the frame's display list from the document and the texture caches,
// and replays it. The logic lives in app/canvas; this file reads ImGui and draws.
#include <cmath>

#include "app/canvas/canvas_display_list.h"
#include "app/canvas/canvas_gestures.h"
#include "app/canvas/pointer_tracker.h"
#include "app/canvas/canvas_textures.h"
#include "app/canvas/canvas_view.h"
#include "app/canvas/dropped_files.h"
#include "app/ui/canvas_context_menu.h"
#include "app/ui/canvas_cursor.h"
#include "app/ui/canvas_painter.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/gl_texture.h"
#include "app/ui/inline_text_editor.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"
#include "render/geometry/balloon_bridges.h"

namespace vantrel::ui {

namespace {

// State the toolkit side keeps between frames: the wheel's smoothing, the frame's list
// (kept for its buffers) and the running totals of texture work.
struct CanvasPanelState {
  WheelSmoother wheel;
  CanvasDisplayList list;
  TextureCounters totals;
  PointerTracker pointer;
};

CanvasPanelState& panel_state() {
  static CanvasPanelState state;  // one canvas per program
  return state;
}


CanvasViewInput read_view_input(const ImGuiIO& io, CanvasPanelState& state) {
  CanvasViewInput in;
  in.hovered = ImGui::IsItemHovered();
  if (ImGui::IsMousePosValid(&io.MousePos)) in.pointer = Vec2f{io.MousePos.x, io.MousePos.y};
  in.ctrl = io.KeyCtrl;
  Vec2f notches{in.hovered ? io.MouseWheelH : 0.0f, in.hovered ? io.MouseWheel : 0.0f};
  in.wheel = state.wheel.step(notches, in.ctrl, io.DeltaTime);
  in.space_held = canvas_space_held();
  in.dragging = ImGui::IsItemActive();
  in.primary_down = io.MouseDown[ImGuiMouseButton_Left];
  in.middle_down = io.MouseDown[ImGuiMouseButton_Middle];
  in.drag_delta = {io.MouseDelta.x, io.MouseDelta.y};
  return in;
}

RawPointer read_raw_pointer(const ImGuiIO& io) {
  RawPointer raw;
  raw.time = ImGui::GetTime();
  if (ImGui::IsMousePosValid(&io.MousePos)) raw.pos = Vec2f{io.MousePos.x, io.MousePos.y};
  raw.hovered = ImGui::IsItemHovered();
  raw.down = {io.MouseDown[ImGuiMouseButton_Left], io.MouseDown[ImGuiMouseButton_Right],
              io.MouseDown[ImGuiMouseButton_Middle]};
  raw.shift = io.KeyShift;
  raw.alt = io.KeyAlt;
  raw.space_held = canvas_space_held();
  return raw;
}

std::optional<ScreenRect> marquee_of(const EditorApp& app) {
  if (const gesture::Marquee* m = app.drag.as<gesture::Marquee>()) return ScreenRect{m->start, m->current};
  return std::nullopt;
}

void probe_view(const CanvasView& view, const TextureCounters& totals) {
  if (!e2e_probe_enabled()) return;
  e2e_probe_value("canvas_page_x", view.origin.x);
  e2e_probe_value("canvas_page_y", view.origin.y);
  e2e_probe_value("canvas_zoom_percent", view.zoom * 100.0);  // the file keeps one decimal
  e2e_probe_value("canvas_renders", static_cast<double>(totals.renders));
  e2e_probe_value("canvas_decodes", static_cast<double>(totals.decodes));
  e2e_probe_value("canvas_uploads", static_cast<double>(totals.uploads));
}

}  // namespace

void release_canvas_picture() { panel_state().list.clear(); }

CanvasPending canvas_pending() {
  const CanvasPanelState& state = panel_state();
  CanvasPending out;
  out.wheel_smoothing = state.wheel.busy();
  if (std::optional<double> due = state.pointer.drag_start_due()) {
    // A press the canvas has not seen for a while (it was not drawn) waits for no timer.
    const double in = *due - ImGui::GetTime();
    if (in > -1.0) out.drag_start_seconds = in;
  }
  return out;
}

void show_canvas(EditorApp& app, const PanelRegion& region) {
  CanvasPanelState& state = panel_state();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ScreenRect area{{region.min.x, region.min.y}, {region.max.x, region.max.y}};
  draw->AddRectFilled(region.min, region.max, ImGui::GetColorU32(to_imvec(app.palette.canvas)));
  if (!(area.width() >= 1.0f) || !(area.height() >= 1.0f)) return;

  // Steps 1 to 7: the area, fit, the interactive region, wheel and drag-pan.
  ImGui::SetCursorScreenPos(region.min);
  ImGui::InvisibleButton("##canvas_area", ImVec2(area.width(), area.height()),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                             ImGuiButtonFlags_MouseButtonMiddle);
  const ImGuiIO& io = ImGui::GetIO();
  CanvasViewInput in = read_view_input(io, state);
  const CanvasInput pointer = state.pointer.step(read_raw_pointer(io));
  std::optional<CanvasCursor> view_cursor = canvas_view_step(app, area, in);
  if (view_cursor) request_canvas_cursor(*view_cursor);

  // Step 4: dropped files, at the pointer of the drop (else the latest one).
  handle_drops(app, canvas_view_for(app, area), app.drop_pointer ? app.drop_pointer : pointer.pointer);

  // Step 8: without a page that can be shown nothing more is painted.
  std::optional<CanvasView> view = canvas_view_for(app, area);
  if (!view) return;

  // Step 9: textures, then the display list, replayed.
  const ComicPage& page = *app.current_page_ptr();
  auto renderer = make_core_canvas_renderer(app.fonts);
  GlTextureFactory factory;
  CanvasTextureServices services{*renderer, factory, {}};
  TextureHandle background = background_texture(app, page, services);
  FrameTextures textures = texture_pass(app, page, services);
  BridgeMap bridges = balloon_bridges(page);
  state.list.clear();
  build_canvas_display_list(app, {*view, textures, background, bridges, marquee_of(app)}, state.list);
  append_drop_overlay(app, *view, state.list);
  if (e2e_probe_enabled()) e2e_probe_value("canvas_drop_overlay", app.files_dragged_over ? 1.0 : 0.0);
  replay_canvas_display_list(draw, state.list);
  state.totals += services.counters;
  probe_view(*view, state.totals);
  // Step 13: the in-place text editor, a window of its own over the canvas.
  inline_text_editor(app, *view);

  // Steps 10 to 12: the pointer gestures on elements, from the region's response
  // read right after the region was claimed.
  GestureEffects fx = canvas_gesture_step(app, *view, pointer);
  if (fx.cursor && !view_cursor) request_canvas_cursor(*fx.cursor);
  if (fx.open_context_menu) open_canvas_context_menu();
  if (const ComicPage* now = app.current_page_ptr()) canvas_context_menu(app, now->elements);
}

}  // namespace vantrel::ui
