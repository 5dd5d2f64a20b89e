// The Template Chooser: category chips, search and the template cards.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

std::optional<TemplateChoice> template_chooser_window(EditorApp&, bool) { return std::nullopt; }

}  // namespace vantrel::ui
