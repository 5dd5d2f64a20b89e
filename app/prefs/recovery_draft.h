// The recovery draft a previous session left: start-up moves it aside, so that
// this session's own autosave (into the usual recovery file) can never
// overwrite it before the user has restored or discarded it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/prefs/app_prefs.h"

namespace vantrel {

inline constexpr std::string_view kSetAsideDraftName = "recovery-undecided.vantrel";

inline std::filesystem::path set_aside_draft_path(const std::filesystem::path& settings_dir) {
  return settings_dir / kSetAsideDraftName;
}

// The draft the banner offers.
struct DraftOffer {
  std::filesystem::path file;  // what "Restore Draft" opens and "Discard" deletes
  // The found draft could not be moved aside (a read-only settings folder, the
  // set-aside name taken by a folder): it is still the recovery file, and this
  // session's autosave holds off until the user has decided.
  bool in_recovery_file = false;
};

// Start-up's check. A draft in the recovery file is moved aside, replacing a
// draft set aside before (that one was offered through a whole session); with no
// new draft, one set aside before is offered again. A draft that cannot be moved
// is offered where it is. None when neither file is there. Never deletes a draft.
std::optional<DraftOffer> set_aside_found_draft(const std::filesystem::path& settings_dir);

// Deletes the set-aside draft; a missing file or a failure is ignored.
void delete_set_aside_draft_in(const std::filesystem::path& settings_dir);

}  // namespace vantrel
