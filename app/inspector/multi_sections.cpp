/*
 * Supplies the multi-selection texts in either language and turns each batch button into one
 * direct call on the app, with no EditSession in between.
 */
#include "app/inspector/multi_sections.h"

#include "app/commands/element_commands.h"

namespace vantrel {

std::string selection_count_text(std::size_t count, bool zh) {
  std::string n = std::to_string(count);
  return zh ? "已同时选中 " + n + " 个对象（拖动或点击下方对齐）" : n + " items selected (Shift+click or drag box)";
}

const char* batch_action_text(BatchAction action, bool zh) {
  switch (action) {
    case BatchAction::DuplicateAll: return zh ? "批量复制" : "Duplicate All";
    case BatchAction::Deselect: return zh ? "取消选择" : "Deselect";
    case BatchAction::LockAll: return zh ? "全部锁定" : "Lock All";
    case BatchAction::UnlockAll: return zh ? "全部解锁" : "Unlock All";
    // Leaves the switch for the shared return below, which also gives a text for a value outside
    // the enumeration.
    case BatchAction::DeleteSelected: break;
  }
  return zh ? "删除所选对象" : "Delete Selected";
}

void run_batch_action(EditorApp& app, BatchAction action) {
  switch (action) {
    case BatchAction::DuplicateAll: duplicate_selected(app); return;
    // nullopt selects nothing, which clears the whole selection.
    case BatchAction::Deselect: app.select_element(std::nullopt); return;
    case BatchAction::LockAll: set_lock_selected(app, true); return;
    case BatchAction::UnlockAll: set_lock_selected(app, false); return;
    case BatchAction::DeleteSelected: delete_selected(app); return;
  }
}

}  // namespace vantrel
