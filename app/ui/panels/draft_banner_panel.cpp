// The recovery banner's row: restore or discard the draft found at start.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void draft_banner_panel(EditorApp&, bool) {}

}  // namespace vantrel::ui
