#include "app/ui/caret_blink.h"

#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

namespace vantrel::ui {

namespace {
// ImGui 1.86 shows the caret while its timer is at most 0, then for the first
// 0.8 s of every 1.2 s.
constexpr double kShownSeconds = 0.8, kPeriodSeconds = 1.2;
constexpr double kPastTheEdge = 1.0 / 240.0;  // wake just after the change, not just before
}  // namespace

std::optional<double> caret_blink_seconds() {
  const ImGuiContext* g = GImGui;
  if (!g || !g->IO.ConfigInputTextCursorBlink || g->ActiveId == 0 || g->InputTextState.ID != g->ActiveId)
    return std::nullopt;
  const double t = g->InputTextState.CursorAnim;
  double until;
  if (t <= 0.0) {
    until = kShownSeconds - t;
  } else {
    const double phase = std::fmod(t, kPeriodSeconds);
    until = phase <= kShownSeconds ? kShownSeconds - phase : kPeriodSeconds - phase;
  }
  return until + kPastTheEdge;
}

}  // namespace vantrel::ui
