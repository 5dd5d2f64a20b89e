// The What's New window's fixed texts and its one outside address.
#pragma once

#include <array>
#include <string>

#include "app/state/editor_app.h"

namespace vantrel {

// The product's web site, where the release notes live. The link is always
// https to this fixed host; nothing from outside changes it.
inline constexpr const char* kProductWebHost = "vantrel.app";
inline constexpr const char* kReleaseNotesPath = "/releases/windows-1-1";

struct WhatsNewItem {
  std::string heading;      // drawn bold after "• "
  std::string description;  // 12.5 points, weak text
};

struct WhatsNewView {
  std::string intro;
  std::array<WhatsNewItem, 5> items;
  std::string release_notes_label;
  std::string close_label;
};

WhatsNewView whats_new_view(bool chinese);

// "https://{host}/releases/windows-1-1".
std::string release_notes_url();

// The release-notes button: opens the page with the system's default handler
// (failures are ignored; the window stays open).
void open_release_notes(EditorApp& app);

}  // namespace vantrel
