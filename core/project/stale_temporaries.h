// Leftovers of interrupted saves: the temporary files ".{name}.tmp_{uuid}" that a save killed
// before its rename leaves beside its target. A successful save removes those of its own target
// that have not changed for an hour (a save still running elsewhere keeps writing its own).
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel {

// True when `file_name` is a save temporary of a target named `target_name`: "." + the name +
// ".tmp_" + a UUID in hyphenated lower-case form, as a save names it.
bool is_save_temporary_of(std::string_view file_name, std::string_view target_name);

// The regular files in the target's folder that are its save temporaries and were last changed
// before `older_than`. None for a target whose name a save replaces by a stand-in (an empty or
// not UTF-8 name): whose leftovers those are cannot be told.
std::vector<std::filesystem::path> stale_save_temporaries(const std::filesystem::path& target,
                                                          std::chrono::system_clock::time_point older_than);

// Removes them, an hour being the age that makes one stale; failures are ignored (running out of
// memory leaves by std::bad_alloc).
void remove_stale_save_temporaries(const std::filesystem::path& target);

}  // namespace vantrel
