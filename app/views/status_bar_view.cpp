/*
 * Computes what the status bar shows from a const EditorApp and a given time, and supplies the
 * texts of the draft banner and the unsaved-changes prompt. The current time is a parameter, so
 * the age of the status message depends on the inputs alone. Nothing is written back: an expired
 * message is left out of the view but stays in app.status, and zoom_button_step returns the new
 * zoom for the caller to store.
 */
#include "app/views/status_bar_view.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "util/numeric.h"

namespace vantrel {

namespace {

// The selected id may belong to an element on another page; that gives null, just like no
// selection or no current page. The pointer refers into the page's elements and must not outlive a
// change to them.
const ComicElement* primary_on_current_page(const EditorApp& app) {
  if (!app.selected) return nullptr;
  const ComicPage* page = app.current_page_ptr();
  if (!page) return nullptr;
  for (const auto& e : page->elements)
    if (e.id == *app.selected) return &e;
  return nullptr;
}

// Rounds halves away from zero, so 2.5 shows as "3", while no_decimals below turns 2.5 into "2".
std::string whole(double v) { return std::to_string(round_sat<std::int32_t>(v)); }

// "{:.0}" of a double: nearest whole number (ties to even, as printf does), "-0" kept.
std::string no_decimals(double v) {
  // Spelled out by hand because printf would write "nan" in lower case and may add a sign.
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

// At 2.45 a step of +0.1 stops at 2.5; at 0.3 a step of -0.1 stops at 0.25.
float zoom_button_step(float zoom, float delta) { return nminf(nmaxf(zoom + delta, kZoomMin), kZoomMax); }

std::string zoom_percent_label(float zoom) {
  return std::to_string(round_sat<std::int32_t>(zoom * 100.0f)) + "%";
}

const char* element_kind_name(ElementKind kind) {
  switch (kind) {
    case ElementKind::Panel: return "Panel";
    case ElementKind::Balloon: return "Balloon";
    case ElementKind::Caption: return "Caption";
    case ElementKind::Lettering: return "Lettering";
    case ElementKind::Image: return "Image";
    case ElementKind::Sticker: return "Sticker";
  }
  return "";
}

std::optional<std::string> selection_summary(const EditorApp& app) {
  const ComicElement* e = primary_on_current_page(app);
  if (!e) return std::nullopt;
  return std::string(element_kind_name(e->kind)) + " · " + whole(e->frame.size.width) + "×" +
         whole(e->frame.size.height) + " · " + no_decimals(e->rotationDegrees) + "°";
}

const char* whats_new_label(bool zh) { return zh ? "v1.1.0 更新说明" : "What's New (v1.1.0)"; }

std::string zoom_menu_label(int percent) { return std::to_string(percent) + "%"; }
const char* fit_page_label(bool zh) { return zh ? "自适应 (Ctrl+0)" : "Fit Page (Ctrl+0)"; }

StatusBarView status_bar_view(const EditorApp& app, bool zh, Instant now) {
  StatusBarView v;
  std::size_t count = app.project.pages.size();
  v.page_label = std::string(zh ? "第" : "Page") + " " + std::to_string(app.current_page + 1) + "/" +
                 std::to_string(count);
  v.previous_enabled = app.current_page > 0;
  // Adding 1 to the page avoids count - 1, which would wrap around for a project without pages.
  v.next_enabled = app.current_page + 1 < count;
  v.previous_tooltip = zh ? "上一页 (PageUp)" : "Previous Page (PageUp)";
  v.next_tooltip = zh ? "下一页 (PageDown)" : "Next Page (PageDown)";
  v.zoom_label = zoom_percent_label(app.zoom);
  v.summary = selection_summary(app);
  if (app.status) {
    auto age = std::chrono::duration_cast<std::chrono::nanoseconds>(now - app.status->second).count();
    // Whole seconds and the remainder are converted separately, then added: 4,250,000,000 ns
    // becomes 4 + 0.25. At exactly 4.5 seconds the message is already gone.
    float seconds = static_cast<float>(age / 1'000'000'000) + static_cast<float>(age % 1'000'000'000) / 1e9f;
    if (seconds < static_cast<float>(kStatusMessageSeconds)) {
      v.message = app.status->first;
      // Asks for another frame while a message shows, so it can disappear without user input.
      // Without a message no repaint is requested.
      v.repaint_after = kStatusRepaintSeconds;
    }
  }
  v.whats_new_label = whats_new_label(zh);
  return v;
}

DraftBannerView draft_banner_view(bool zh) {
  return {zh ? "检测到上次未保存的自动备份草稿：" : "Recovered an unsaved draft from your last session:",
          zh ? "恢复上次草稿" : "Restore Draft", zh ? "忽略并删除" : "Discard"};
}

// Filled by position: save, don't save, cancel. Reordering the struct's fields would swap the
// labels without a compile error.
UnsavedPromptView unsaved_prompt_view(bool zh) {
  return {zh ? "保存并继续" : "Save & Continue", zh ? "不保存继续" : "Don't Save", zh ? "取消" : "Cancel"};
}

}  // namespace vantrel
