// The in-place text editor's logic: the field's size, ending the editing when its
// element is gone, and taking the field's text into the element. The ImGui field
// itself is app/ui/inline_text_editor.cpp.
#pragma once

#include <string>

#include "app/canvas/canvas_view.h"

namespace vantrel {

inline constexpr float kInlineFieldMinWidth = 150.0f;
inline constexpr float kInlineFieldMinHeight = 54.0f;

// The text field's size for the element screen box: at least 150 x 54.
Vec2f inline_field_size(const ScreenRect& box);

// The element edited in place, on the current page; null (and the editing ended)
// when it is gone, for example deleted by undo or the page changed.
const ComicElement* inline_edit_target(EditorApp& app);

// Takes the field's text into the element when it differs, marking the change (the
// undo step was taken when the editing began). On the frame Escape is pressed the
// field has just restored the text it started with, so its text is not taken: Escape
// ends the editing and keeps what was typed. True when the text changed.
bool take_inline_text(EditorApp& app, const ElementId& id, const std::string& field_text, bool escape_pressed);

// Starts editing a text element in place: one undo step for all the typing to come,
// then the editor opens with keyboard focus.
void begin_inline_edit(EditorApp& app, const ElementId& id);

}  // namespace vantrel
