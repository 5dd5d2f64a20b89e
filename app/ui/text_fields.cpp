/*
 * Binds ImGui text fields to a std::string through a resize callback, and draws labels of a free
 * size by writing to the draw list and then reserving the space. Both field functions pass the
 * string itself as the callback's user data, so resize_string can resize it during the call.
 */
#include "app/ui/text_fields.h"

#include <cfloat>

#include "app/ui/interface_fonts.h"

namespace vantrel::ui {

namespace {

constexpr float kBodyPoints = 14.5f;  // the body font's size in points

// Grows the string when ImGui asks for room; the string keeps its terminating zero.
int resize_string(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    // ImGui goes on writing through Buf, so it needs the address again after a resize that may
    // have moved the text.
    data->Buf = text->data();
  }
  return 0;
}

}  // namespace

bool input_text_with_hint(const char* label, const char* hint, std::string& text, ImGuiInputTextFlags flags) {
  return ImGui::InputTextWithHint(label, hint, text.data(), text.capacity() + 1,
                                  flags | ImGuiInputTextFlags_CallbackResize, resize_string, &text);
}

bool input_text_multiline(const char* label, std::string& text, const ImVec2& size, ImGuiInputTextFlags flags) {
  return ImGui::InputTextMultiline(label, text.data(), text.capacity() + 1, size,
                                   flags | ImGuiInputTextFlags_CallbackResize, resize_string, &text);
}

float ui_scale() {
  const ImFont* body = interface_fonts().body;
  // A 21.75 pixel body font gives 1.5; no font or a zero size gives 1.
  return body && body->FontSize > 0.0f ? body->FontSize / kBodyPoints : 1.0f;
}

void sized_text(const char* text, float size, ImU32 colour, float wrap_width) {
  ImFont* font = ImGui::GetFont();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap_width, text);
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddText(font, size, at, colour, text, nullptr, wrap_width);
  // AddText leaves the cursor where it was; this empty item takes up the measured space so the
  // next item does not overlap the label.
  ImGui::Dummy(extent);
}

}  // namespace vantrel::ui
