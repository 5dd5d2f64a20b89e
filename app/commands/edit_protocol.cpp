// The edit protocol: snapshot before a change, mark_changed after it, undo and
// redo of whole projects, and pruning of the texture caches.

#include "app/state/editor_app.h"

namespace vantrel {

void EditorApp::push_undo(ComicProject snapshot) {
  undo_stack.push_back(std::move(snapshot));
  if (undo_stack.size() > kUndoLimit) undo_stack.erase(undo_stack.begin());
  redo_stack.clear();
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

void EditorApp::mark_changed() {
  dirty = true;
  ++edit_generation;  // undo and redo come through here too
  const ComicPage* page = current_page_ptr();
  if (!page) {
    selected_ids.clear();
  } else {
    std::set<ElementId> on_page;
    for (const auto& e : page->elements) on_page.insert(e.id);
    std::erase_if(selected_ids, [&](const ElementId& id) { return !on_page.contains(id); });
  }
  if (selected) {
    if (selected_ids.empty()) selected.reset();
    else if (!selected_ids.contains(*selected)) selected = *selected_ids.begin();
  }
  revision += 1;
  if (page) page_revisions[page->id] = revision;
}

void EditorApp::stamp_all_pages() {
  revision += 1;
  for (const auto& page : project.pages) page_revisions[page.id] = revision;
}

void EditorApp::swap_history(std::vector<ComicProject>& from, std::vector<ComicProject>& to, const char* en,
                             const char* zh) {
  if (from.empty()) return;
  ComicProject entry = std::move(from.back());
  from.pop_back();
  to.push_back(project.clone());
  project = std::move(entry);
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
  mark_changed();
  stamp_all_pages();
  prune_texture_caches();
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
