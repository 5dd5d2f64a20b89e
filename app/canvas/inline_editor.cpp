/*
 * Keeps app.inline_edit, the id of the element being typed into, in step with the current page and
 * copies the field's text into that element.
 */
#include "app/canvas/inline_editor.h"

#include <cmath>

#include "app/commands/element_commands.h"

namespace vantrel {

Vec2f inline_field_size(const ScreenRect& box) {
  return {std::fmax(box.width(), kInlineFieldMinWidth), std::fmax(box.height(), kInlineFieldMinHeight)};
}

const ComicElement* inline_edit_target(EditorApp& app) {
  if (!app.inline_edit) return nullptr;
  const ComicElement* e = find_on_current_page(app, *app.inline_edit);
  if (!e) app.inline_edit.reset();
  return e;
}

bool take_inline_text(EditorApp& app, const ElementId& id, const std::string& field_text, bool escape_pressed) {
  if (escape_pressed) return false;
  ComicElement* e = find_on_current_page(app, id);
  // Equal text leaves early, so frames without typing do not mark the project as changed.
  if (!e || e->text == field_text) return false;
  e->text = field_text;
  app.mark_changed();
  return true;
}

void begin_inline_edit(EditorApp& app, const ElementId& id) {
  // Must come before any typing is taken: take_inline_text records no undo step itself.
  app.checkpoint();
  app.inline_edit = id;
  app.inline_focus = true;
}

}  // namespace vantrel
