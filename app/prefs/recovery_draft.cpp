#include "app/prefs/recovery_draft.h"

#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;

namespace {
// Whatever stands at the path, a dangling link included; never opens it.
bool something_at(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}
}  // namespace

std::optional<DraftOffer> set_aside_found_draft(const fs::path& settings_dir) {
  const fs::path found = recovery_file_path(settings_dir);
  const fs::path aside = set_aside_draft_path(settings_dir);
  if (something_at(found)) {
    // One rename in one folder: the draft is under one name or the other, whatever happens.
    std::error_code ec;
    fs::rename(found, aside, ec);
    if (!ec) return DraftOffer{aside, false};
    return DraftOffer{found, true};
  }
  if (something_at(aside)) return DraftOffer{aside, false};
  return std::nullopt;
}

void delete_set_aside_draft_in(const fs::path& settings_dir) {
  std::error_code ec;
  fs::remove(set_aside_draft_path(settings_dir), ec);
}

}  // namespace vantrel
