// The primary selection and the multi-selection.
#include "app/state/editor_app.h"

namespace vantrel {

void EditorApp::select_element(std::optional<ElementId> id) {
  selected = id;
  selected_ids.clear();
  if (id) selected_ids.insert(*id);
}

void EditorApp::toggle_multi_select(ElementId id) {
  // The erase doubles as the membership test. Removing the primary element passes that role to the
  // first id left in the set; removing another leaves the primary alone.
  if (selected_ids.erase(id) > 0) {
    if (selected == id) {
      if (selected_ids.empty()) selected.reset();
      else selected = *selected_ids.begin();
    }
    return;
  }
  selected_ids.insert(id);
  selected = id;
}

// The copies follow the order of `elements`, not the order of selection.
std::vector<ComicElement> collect_selected_elements(const std::vector<ComicElement>& elements,
                                                    const std::set<ElementId>& ids) {
  std::vector<ComicElement> out;
  if (ids.empty()) return out;
  for (const auto& e : elements)
    if (ids.contains(e.id)) out.push_back(e.clone());
  return out;
}

}  // namespace vantrel
