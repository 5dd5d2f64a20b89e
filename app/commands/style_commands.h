// Copying one element's look and applying it to another (the style clipboard).
#pragma once

#include "app/state/editor_app.h"

namespace vantrel {

// Fills `style_clipboard` from the element (locked ones too). No undo step: the
// document does not change.
void copy_style(EditorApp& app, ElementId id);
// Colours, stroke, radius, opacity, pattern and stroke style for every kind; the
// font only for balloons, captions and lettering (absent values included); the
// artwork's text colour, gradient end and shadow only when both have an artwork.
// Without a copied style: a message and no undo step. A locked target: the undo
// step stays and nothing changes.
void apply_style(EditorApp& app, ElementId id);

}  // namespace vantrel
