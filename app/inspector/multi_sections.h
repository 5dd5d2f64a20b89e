// The multi-selection inspector without a window: ALIGN SELECTION and BATCH
// ACTIONS. Their buttons call the shell's selection commands at once, which
// take their own undo steps and status; no before copy, no requests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/state/editor_app.h"

namespace vantrel {

struct AlignButton {
  const char* en;
  const char* zh;
  std::uint8_t mode;  // the AlignMode of align_selected
};
// Two rows of three: Left, Center H, Right / Top, Center V, Bottom.
inline constexpr std::array<AlignButton, 6> kAlignButtons{{
    {"Left", "左对齐", 0},
    {"Center H", "水平居中", 1},
    {"Right", "右对齐", 2},
    {"Top", "顶对齐", 3},
    {"Center V", "垂直居中", 4},
    {"Bottom", "底对齐", 5},
}};

// "{} items selected (Shift+click or drag box)".
std::string selection_count_text(std::size_t count, bool chinese);

enum class BatchAction : std::uint8_t { DuplicateAll, Deselect, LockAll, UnlockAll, DeleteSelected };
const char* batch_action_text(BatchAction action, bool chinese);
// The button's command: duplicate_selected, clearing the selection (no
// document change, no undo step), set_lock_selected(true / false), delete_selected.
void run_batch_action(EditorApp& app, BatchAction action);

}  // namespace vantrel
