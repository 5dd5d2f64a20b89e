// The recovery banner's row: restore or discard the draft found at start.
#include "app/commands/project_commands.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/panels/panels.h"
#include "app/views/status_bar_view.h"

namespace vantrel::ui {

void draft_banner_panel(EditorApp& app, bool chinese) {
  DraftBannerView v = draft_banner_view(chinese);
  const InterfaceFonts& fonts = interface_fonts();
  ImGui::AlignTextToFramePadding();
  if (fonts.bold) ImGui::PushFont(fonts.bold);
  ImGui::TextUnformatted(v.message);
  if (fonts.bold) ImGui::PopFont();
  ImGui::SameLine();
  if (ImGui::SmallButton(v.restore)) request_restore_draft(app);
  e2e_probe("banner_restore");
  ImGui::SameLine();
  if (ImGui::SmallButton(v.discard)) app.discard_recovery_draft();  // no status message
  e2e_probe("banner_discard");
}

}  // namespace vantrel::ui
