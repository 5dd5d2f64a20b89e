// What one inspector frame hands back to the panel: the undo snapshot of its
// edits, the changed flag and the commands its sections asked for. Sections
// only set fields; the panel carries them out after the section pass.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "model/records.h"

namespace vantrel {

struct InspectorRequests {
  // Cleared before the header is drawn.
  std::optional<ElementId> select;               // a pick in the Layers menu
  std::optional<ElementId> toggle_lock_request;  // the header's lock chip
  // Cleared before the section pass (`clear_section_fields`).
  std::optional<ComicProject> pending_snapshot;  // the project before this frame's edits
  bool changed = false;
  bool open_template_chooser = false;
  bool open_asset_library = false;
  std::optional<ElementId> import_photo;
  bool paste_screenshot_request = false;
  std::optional<ElementId> reset_crop;
  std::optional<ElementId> center;
  std::optional<ElementId> delete_id;  // `delete`
  std::optional<ElementId> duplicate;
  std::optional<std::pair<ElementId, std::int32_t>> z_order;
  std::optional<ElementId> copy_style_request;
  std::optional<ElementId> paste_style;
  std::optional<std::uint32_t> page_theme;  // row of the page theme table

  void clear_header_fields() {
    select.reset();
    toggle_lock_request.reset();
  }
  void clear_section_fields() {
    auto keep_select = select;
    auto keep_lock = toggle_lock_request;
    *this = {};
    select = keep_select;
    toggle_lock_request = keep_lock;
  }
};

// The edit pattern for one frame: a control writes its value into the live
// document, then calls `commit`, which stores the snapshot (the project as it
// stood before the section pass) and sets `changed`. Every snapshot of a frame
// is the same before copy, so only the first commit copies it.
class EditSession {
 public:
  EditSession(const ComicProject& before, InspectorRequests& requests) : before_(before), requests_(requests) {}

  void commit() {
    if (!requests_.pending_snapshot) requests_.pending_snapshot = before_.clone();
    requests_.changed = true;
  }
  const ComicProject& before() const { return before_; }
  InspectorRequests& requests() { return requests_; }

 private:
  const ComicProject& before_;
  InspectorRequests& requests_;
};

}  // namespace vantrel
