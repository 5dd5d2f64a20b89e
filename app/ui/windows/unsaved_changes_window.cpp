// The Unsaved Changes prompt: save and continue, don't save, or cancel.
// The window itself is opened by the frame; its body is filled in here.
#include "app/commands/project_commands.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/widgets.h"
#include "app/ui/windows/windows.h"
#include "app/views/status_bar_view.h"

namespace vantrel::ui {

namespace {
constexpr float kMinWidth = 340.0f;
constexpr float kButtonGap = 12.0f;

}  // namespace

void unsaved_changes_window(EditorApp& app, bool chinese, const std::string& message, const PendingAction& action) {
  UnsavedPromptView v = unsaved_prompt_view(chinese);
  float scale = ImGui::GetFontSize() / 14.5f;
  ImGui::TextUnformatted(message.c_str());
  ImGui::Dummy(ImVec2(kMinWidth * scale, kButtonGap * scale));
  std::optional<PromptAnswer> answer;
  if (accent_button(app.palette, v.save)) answer = PromptAnswer::SaveAndContinue;
  e2e_probe("prompt_save");
  ImGui::SameLine();
  if (ImGui::Button(v.dont_save)) answer = PromptAnswer::DontSave;
  e2e_probe("prompt_dont_save");
  ImGui::SameLine();
  if (ImGui::Button(v.cancel)) answer = PromptAnswer::Cancel;
  e2e_probe("prompt_cancel");
  if (answer) answer_unsaved_prompt(app, action, *answer);
}

}  // namespace vantrel::ui
