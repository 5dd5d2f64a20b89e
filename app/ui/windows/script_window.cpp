// The Script to Comic window: a script in, laid-out pages out.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

void script_window(EditorApp&, bool) {}

}  // namespace vantrel::ui
