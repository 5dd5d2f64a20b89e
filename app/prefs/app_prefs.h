// Preferences kept between runs (theme, language, view switches, recent files),
// the settings folder that holds them and the recovery draft's path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// At most this many recent files are kept, most recent first.
inline constexpr std::size_t kMaxRecentFiles = 6;

struct AppPrefs {
  std::string theme = "light";  // "dark" (any ASCII case) picks the dark theme
  std::string lang = "en";      // "zh" (any ASCII case) picks the Chinese interface
  bool show_guides = true;
  bool show_grid = false;
  bool show_shelf = true;
  std::vector<std::filesystem::path> recent_files;

  static AppPrefs make_default() { return {}; }

  // Reads "prefs.json" in `folder`. Never fails: an unreadable file gives the
  // defaults, a value of the wrong type its own default. A file that is not JSON
  // (or larger than a preferences file can be) gives the defaults and is first
  // moved aside, to the first free name of "prefs.json.bad", "prefs.json.bad-2"
  // ..., so no later save overwrites what the user had. Recent files that no
  // longer exist are dropped, then the list is cut to six.
  static AppPrefs load(const std::filesystem::path& folder);

  // Writes "prefs.json" in `folder` (created when missing) through a temporary
  // file and a rename. Never reports failure. A recent path that is not valid
  // UTF-8 is left out of the file instead of blocking the whole save.
  void save(const std::filesystem::path& folder) const;

  // Puts `path` at the front, dropping entries that name the same path
  // component by component; keeps at most six.
  void add_recent(const std::filesystem::path& path);

  bool operator==(const AppPrefs&) const = default;
};

// The exact text of the preferences file (two-space indent, no final line feed).
// Recent paths that are not valid UTF-8 are skipped.
std::string write_prefs_json(const AppPrefs& prefs);

// Parses the preferences file: an object (any key order, unknown keys skipped)
// or the array form (values in field order; values past the sixth are ignored).
// Each preference is read on its own: a value of the wrong type, or a key given
// twice, leaves that preference at its default and the others as read; a recent
// files list keeps its text items. Absent when the text is not JSON (malformed,
// text after the value, not UTF-8) or is JSON but neither an object nor an array;
// `is_json`, when given, is set false only in the first case.
std::optional<AppPrefs> read_prefs_json(std::string_view text, bool* is_json = nullptr);

// ASCII-case-insensitive equality, as the theme and language switches compare.
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

// The settings folder: the platform's (XDG config + "Vantrel" on Linux), or
// "./Vantrel" when the platform has none. Finding it does not create it.
std::filesystem::path app_data_dir();

inline constexpr std::string_view kPrefsFileName = "prefs.json";
inline constexpr std::string_view kPrefsKeptAsideName = "prefs.json.bad";
inline constexpr std::string_view kRecoveryFileName = "recovery.vantrel";

inline std::filesystem::path recovery_file_path(const std::filesystem::path& settings_dir) {
  return settings_dir / kRecoveryFileName;
}

// Deletes the recovery file in `settings_dir`; a missing file or a failure is ignored.
void delete_recovery_file_in(const std::filesystem::path& settings_dir);

// Writes `bytes` to `target` through a temporary file in the same folder,
// flushed before the rename. False on any failure (the target is then untouched).
// A symbolic link is followed (the temporary file goes beside its target and the
// link stays); the old file's permission bits and owner carry over where allowed.
bool write_file_replacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vantrel
