// The requests of the inspector's header and sections carried out by the
// shell's commands, each with its own undo step, refusals and status.
#include "app/commands/element_commands.h"
#include "app/inspector/inspector_frame.h"

namespace vantrel {

void run_lock_request(EditorApp& app, const ElementId& id) { toggle_lock(app, id); }

void run_section_commands(EditorApp& app, const InspectorRequests& r) {
  if (r.center) center_horizontally(app, *r.center);
  if (r.delete_id) delete_element(app, *r.delete_id);
  if (r.duplicate) duplicate_element(app, *r.duplicate);
  if (r.z_order) move_in_z_order(app, r.z_order->first, r.z_order->second);
}

}  // namespace vantrel
