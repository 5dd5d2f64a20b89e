#include "app/ui/inline_text_editor.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string>

#include "app/canvas/inline_editor.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

constexpr float kMargin = 4.0f, kRounding = 6.0f, kOutline = 2.0f;
constexpr ImGuiWindowFlags kAreaFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoNav;

bool key_pressed(ImGuiKey key) {
  int index = ImGui::GetKeyIndex(key);
  return index >= 0 && ImGui::IsKeyPressed(index, false);
}

// Puts the cursor after the text on the first frame the field is active after the
// editor took the focus, so typing continues the text rather than starting it. A
// field activated by a click keeps the cursor where the click put it.
int cursor_to_end(ImGuiInputTextCallbackData* data) {
  if (*static_cast<bool*>(data->UserData)) {
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    *static_cast<bool*>(data->UserData) = false;
  }
  return 0;
}

}  // namespace

void inline_text_editor(EditorApp& app, const CanvasView& view) {
  const ComicElement* element = inline_edit_target(app);
  if (!element) return;
  const ElementId id = element->id;
  const ScreenRect box = view.element_screen_box(*element);
  const Vec2f size = inline_field_size(box);
  // The field edits a copy each frame: ImGui puts back the text it started with when
  // Escape is pressed, and that restoring is not taken (take_inline_text).
  std::string text = element->text;

  ImGui::SetNextWindowPos(ImVec2(box.min.x, box.min.y), ImGuiCond_Always);
  if (app.inline_focus) ImGui::SetNextWindowFocus();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, kRounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, kOutline);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(app.palette.panel));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(app.palette.accent));
  ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));  // the field has no frame of its own
  bool closed = false;
  if (ImGui::Begin("inline_canvas_editor", nullptr, kAreaFlags)) {
    if (app.inline_focus) {
      ImGui::SetKeyboardFocusHere();
      app.inline_focus = false;
    }
    const ImGuiID field = ImGui::GetID("##inline_text");
    const bool was_active = ImGui::GetActiveID() == field;
    // ImGui keeps a field's cursor and undo history for its next activation even when
    // the text has changed meanwhile (another element edited, an undo): its Ctrl+Z
    // would then apply the old edits to the new text. Every activation starts afresh.
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(field); state && !was_active) state->ID = 0;
    bool to_end = !was_active && !ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const bool changed = ImGui::InputTextMultiline("##inline_text", &text, ImVec2(size.x, size.y),
                                                   ImGuiInputTextFlags_CallbackAlways, cursor_to_end, &to_end);
    e2e_probe("inline_editor");
    const bool escape = key_pressed(ImGuiKey_Escape);
    const bool ctrl_enter = ImGui::GetIO().KeyCtrl && (key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter));
    if (changed) take_inline_text(app, id, text, escape);
    closed = escape || ctrl_enter;
  }
  ImGui::End();
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(4);
  if (closed) app.inline_edit.reset();
}

}  // namespace vantrel::ui
