// The Export window: format, resolution, pages and the last result.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

void export_window(EditorApp&, bool) {}

}  // namespace vantrel::ui
