// The requests of the inspector's header and sections carried out by the
// shell's commands, each with its own undo step, refusals and status.
#include "app/commands/clipboard_commands.h"
#include "app/commands/element_commands.h"
#include "app/commands/photo_commands.h"
#include "app/commands/style_commands.h"
#include "app/inspector/inspector_frame.h"

namespace vantrel {

void run_lock_request(EditorApp& app, const ElementId& id) { toggle_lock(app, id); }

void run_section_commands(EditorApp& app, const InspectorRequests& r) {
  if (r.import_photo) import_photo_into_panel(app, *r.import_photo);
  if (r.paste_screenshot_request && !paste_screenshot(app))
    app.set_status(app.chinese ? "系统剪贴板中没有图片" : "No image in Windows clipboard");
  if (r.reset_crop) reset_photo_crop(app, *r.reset_crop);
  if (r.center) center_horizontally(app, *r.center);
  if (r.delete_id) delete_element(app, *r.delete_id);
  if (r.duplicate) duplicate_element(app, *r.duplicate);
  if (r.z_order) move_in_z_order(app, r.z_order->first, r.z_order->second);
  if (r.copy_style_request) copy_style(app, *r.copy_style_request);
  if (r.paste_style) apply_style(app, *r.paste_style);
}

}  // namespace vantrel
