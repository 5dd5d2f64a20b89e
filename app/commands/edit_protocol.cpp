// The edit protocol: snapshot before a change, mark_changed after it, undo and
// redo of whole projects, taking back a command that ran out of memory, and
// pruning of the texture caches.

#include "app/state/editor_app.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

namespace vantrel {

// A push and a rollback move whole projects around; neither may fail half-way.
static_assert(std::is_nothrow_move_constructible_v<ComicProject> && std::is_nothrow_move_assignable_v<ComicProject>);

void EditorApp::push_undo(ComicProject snapshot) {
  // A new command begins: the one before it is done.
  open_command.reset();
  CommandRollback rollback{dirty, current_page, selected, gesture_undo_pushed, std::nullopt, {}};
  undo_stack.push_back(std::move(snapshot));  // the one step that may run out of memory; then nothing changed
  // What the push lets go is kept until the command is done, so running out of memory in it takes
  // the whole command back: the oldest entry and the redo list included.
  if (undo_stack.size() > kUndoLimit) {
    rollback.dropped_oldest.emplace(std::move(undo_stack.front()));
    undo_stack.erase(undo_stack.begin());
  }
  rollback.cleared_redo = std::exchange(redo_stack, {});
  open_command.emplace(std::move(rollback));
}

bool EditorApp::roll_back_command() {
  if (!open_command) return false;
  CommandRollback rollback = std::move(*open_command);
  open_command.reset();
  // The newest undo entry is the project as the command found it.
  project = std::move(undo_stack.back());
  undo_stack.pop_back();
  if (rollback.dropped_oldest) undo_stack.insert(undo_stack.begin(), std::move(*rollback.dropped_oldest));
  redo_stack = std::move(rollback.cleared_redo);
  dirty = rollback.dirty;
  current_page = rollback.current_page;
  gesture_undo_pushed = rollback.gesture_undo_pushed;
  selected = rollback.selected;
  keep_selection_on_current_page();
  inline_edit.reset();
  edit_corners = false;
  drag = {};
  // Pages of the failed command may be gone: their thumbnails and textures go with them. Best
  // effort, since memory is short: a stale cache entry only costs memory until the next pruning.
  try {
    stamp_all_pages();
    prune_texture_caches();
  } catch (const std::bad_alloc&) {
  }
  return true;
}

void EditorApp::push_undo_once(ComicProject snapshot) {
  if (gesture_undo_pushed) return;
  push_undo(std::move(snapshot));
  gesture_undo_pushed = true;
}

void EditorApp::checkpoint() { push_undo(project.clone()); }

ComicPage* EditorApp::current_page_ptr() {
  return current_page < project.pages.size() ? &project.pages[current_page] : nullptr;
}

const ComicPage* EditorApp::current_page_ptr() const {
  return current_page < project.pages.size() ? &project.pages[current_page] : nullptr;
}

void EditorApp::keep_selection_on_current_page() {
  const ComicPage* page = current_page_ptr();
  if (!page) {
    selected_ids.clear();
  } else {
    // A search per selected id, so that nothing here allocates (a selection is a few ids).
    std::erase_if(selected_ids, [&](const ElementId& id) {
      return std::none_of(page->elements.begin(), page->elements.end(),
                          [&](const ComicElement& e) { return e.id == id; });
    });
  }
  if (selected) {
    if (selected_ids.empty()) selected.reset();
    else if (!selected_ids.contains(*selected)) selected = *selected_ids.begin();
  }
}

void EditorApp::mark_changed() {
  dirty = true;
  ++edit_generation;  // undo and redo come through here too
  keep_selection_on_current_page();
  revision += 1;
  if (const ComicPage* page = current_page_ptr()) page_revisions[page->id] = revision;
  // The command is done: it can no longer be taken back as a whole.
  open_command.reset();
}

void EditorApp::stamp_all_pages() {
  revision += 1;
  for (const auto& page : project.pages) page_revisions[page.id] = revision;
}

void EditorApp::swap_history(std::vector<ComicProject>& from, std::vector<ComicProject>& to, const char* en,
                             const char* zh) {
  if (from.empty()) return;
  // What may run out of memory comes first, while nothing has changed: the copy and the room for it.
  ComicProject current = project.clone();
  to.reserve(to.size() + 1);
  to.push_back(std::move(current));
  project = std::move(from.back());
  from.pop_back();
  if (current_page >= project.pages.size()) current_page = project.pages.empty() ? 0 : project.pages.size() - 1;
  selected.reset();
  selected_ids.clear();
  edit_corners = false;
  inline_edit.reset();
  // A canvas gesture under way ends here: its copy of the project is from before this
  // step, and its later frames would change the restored project without an undo step.
  drag = {};
  guide_xs.clear();
  guide_ys.clear();
  const bool was_dirty = dirty;
  try {
    mark_changed();
    stamp_all_pages();
    prune_texture_caches();
  } catch (const std::bad_alloc&) {
    // The step is taken back whole (the room for it is there: both lists just gave up an entry).
    from.push_back(std::move(project));
    project = std::move(to.back());
    to.pop_back();
    dirty = was_dirty;
    throw;
  }
  set_status(chinese ? zh : en);
}

void EditorApp::undo() { swap_history(undo_stack, redo_stack, "Undone", "已撤销"); }
void EditorApp::redo() { swap_history(redo_stack, undo_stack, "Redone", "已重做"); }

void EditorApp::prune_texture_caches() {
  std::set<PageId> pages;
  std::set<ElementId> elements;
  for (const auto& page : project.pages) {
    pages.insert(page.id);
    for (const auto& e : page.elements) elements.insert(e.id);
  }
  std::erase_if(photo_textures, [&](const auto& kv) { return !elements.contains(kv.first); });
  std::erase_if(vector_textures, [&](const auto& kv) { return !elements.contains(kv.first); });
  std::erase_if(thumbnail_textures, [&](const auto& kv) { return !pages.contains(kv.first); });
  std::erase_if(background_textures, [&](const auto& kv) { return !pages.contains(kv.first); });
}

}  // namespace vantrel
