// The requests of the inspector's sections carried out by the shell's commands.
#include "app/inspector/inspector_frame.h"

namespace vantrel {

void run_lock_request(EditorApp&, const ElementId&) {}

void run_section_commands(EditorApp&, const InspectorRequests&) {}

}  // namespace vantrel
