// The page list with thumbnails and the page commands.
// The panel's place is laid out by the frame; its body is filled in here.
#include "app/ui/panels/panels.h"

namespace vantrel::ui {

void show_pages_panel(bool, EditorApp&, const PanelRegion&) {}

}  // namespace vantrel::ui
