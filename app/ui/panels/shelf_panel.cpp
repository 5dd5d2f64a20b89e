// The insert shelf's row of element buttons.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void shelf_panel(EditorApp&, bool) {}

}  // namespace vantrel::ui
