// The Unsaved Changes prompt: save and continue, don't save, or cancel.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

void unsaved_changes_window(EditorApp&, bool, const std::string&, const PendingAction&) {}

}  // namespace vantrel::ui
