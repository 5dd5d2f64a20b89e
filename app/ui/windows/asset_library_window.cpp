// The Asset Library: the built-in drawings by category.
// The window itself is opened by the frame; its body is filled in here.
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

std::optional<AssetEntry> asset_library_window(EditorApp&, bool) { return std::nullopt; }

}  // namespace vantrel::ui
