// The status bar's row: the status message, page and zoom.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void status_bar_panel(EditorApp&, bool) {}

}  // namespace vantrel::ui
