// The top bar's row: file commands, undo and redo, the title field, windows and switches.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void top_bar_panel(EditorApp&, bool, bool) {}

}  // namespace vantrel::ui
