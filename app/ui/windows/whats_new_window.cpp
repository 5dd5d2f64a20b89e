// The What's New window: release notes of this version.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

void whats_new_window(EditorApp&, bool) {}

}  // namespace vantrel::ui
