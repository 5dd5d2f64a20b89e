// What the status bar, the zoom menu and the recovery banner show, computed
// from the application without a window: labels, enabled states, the
// selection summary and whether the status message is still young.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/state/editor_app.h"

namespace vantrel {

inline constexpr float kZoomMin = 0.25f;
inline constexpr float kZoomMax = 2.5f;
inline constexpr float kZoomButtonStep = 0.1f;  // the status bar's "-" and "+"
inline constexpr double kStatusMessageSeconds = 4.5;
inline constexpr double kStatusRepaintSeconds = 0.25;
inline constexpr std::array<int, 6> kZoomMenuPercents = {50, 75, 100, 125, 150, 200};

struct StatusBarView {
  std::string page_label;  // "Page 2/5" / "第 2/5"
  bool previous_enabled = false;
  bool next_enabled = false;
  const char* previous_tooltip = "";
  const char* next_tooltip = "";
  std::string zoom_label;              // "85%"
  std::optional<std::string> summary;  // "Balloon · 320×180 · -7°"
  std::optional<std::string> message;  // while younger than 4.5 s
  std::optional<double> repaint_after;  // seconds, while a message shows
  const char* whats_new_label = "";
};

StatusBarView status_bar_view(const EditorApp& app, bool chinese, Instant now);

// The status bar's "-" and "+": a step of 0.1 on the 32-bit float, then the
// larger with 0.25 and the smaller with 2.5 (a NaN zoom comes back as 0.25).
float zoom_button_step(float zoom, float delta);
// zoom x 100 rounded half away from zero, saturated; NaN shows as 0.
std::string zoom_percent_label(float zoom);
// "{Kind} · {w}×{h} · {deg}°" for the primary selection on the current page.
std::optional<std::string> selection_summary(const EditorApp& app);
const char* element_kind_name(ElementKind kind);

const char* whats_new_label(bool chinese);

// The zoom menu's labels ("50%" ... "200%") and its last entry.
std::string zoom_menu_label(int percent);
const char* fit_page_label(bool chinese);

// The recovery banner's texts.
struct DraftBannerView {
  const char* message = "";
  const char* restore = "";
  const char* discard = "";
};
DraftBannerView draft_banner_view(bool chinese);

// The Unsaved Changes prompt's buttons.
struct UnsavedPromptView {
  const char* save = "";
  const char* dont_save = "";
  const char* cancel = "";
};
UnsavedPromptView unsaved_prompt_view(bool chinese);

}  // namespace vantrel
