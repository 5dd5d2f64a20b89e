// The in-place text editor on the canvas: a small framed multi-line field over the
// element edited (step 13 of the canvas painting).
#pragma once

#include "app/canvas/canvas_view.h"

namespace vantrel::ui {

// Shows the editor at the element screen box's top-left while `inline_edit` holds an
// element of the current page; ends the editing on Escape or Ctrl+Enter, keeping the text.
void inline_text_editor(EditorApp& app, const CanvasView& view);

}  // namespace vantrel::ui
