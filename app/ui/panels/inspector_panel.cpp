// The property sections for the selection or the page.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void show_inspector_panel(EditorApp&, const PanelRegion&) {}

}  // namespace vantrel::ui
