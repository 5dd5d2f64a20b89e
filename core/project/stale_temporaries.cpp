/*
 * Finds and deletes leftover save temporaries of one target. The removal function turns the
 * current time into a cutoff and unlinks each path the listing function returns. The listing scans
 * the target's own folder and tests the name first, so lstat runs only on entries whose name
 * matches.
 */
#include "project/stale_temporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kTemporaryInfix = ".tmp_";
constexpr auto kStaleAfter = std::chrono::hours(1);

bool is_uuid_text(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Hyphens at these indexes split the 36 characters into groups of 8-4-4-4-12.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool is_save_temporary_of(std::string_view file_name, std::string_view target_name) {
  // The 1 is the leading dot. For target "a.txt" the minimum is 1 + 5 + 5 = 11 characters, which
  // keeps the substr offsets below in range; substr throws past the end.
  if (target_name.empty() || file_name.size() < 1 + target_name.size() + kTemporaryInfix.size()) return false;
  if (file_name.front() != '.' || file_name.substr(1, target_name.size()) != target_name) return false;
  std::string_view rest = file_name.substr(1 + target_name.size());
  return rest.starts_with(kTemporaryInfix) && is_uuid_text(rest.substr(kTemporaryInfix.size()));
}

std::vector<std::filesystem::path> stale_save_temporaries(const std::filesystem::path& target,
                                                          std::chrono::system_clock::time_point older_than) {
  std::vector<std::filesystem::path> out;
  const std::string name = target.filename().native();
  if (name.empty() || !is_valid_utf8(name)) return out;
  std::filesystem::path folder = target.parent_path();
  // A bare file name has an empty parent, and opendir fails on an empty path.
  if (folder.empty()) folder = ".";
  // The system's own listing: the library's may end the program when it runs out of memory.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return out;
  // readdir returns null at the end and on an error alike, so a failed read just shortens the
  // list.
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!is_save_temporary_of(entry->d_name, name)) continue;
    std::filesystem::path path = folder / entry->d_name;
    // The file itself, not what a link names; only regular files are a save's.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(st.st_mtim.tv_sec) +
                                                                        std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    // Strictly before: a file changed exactly at the cutoff is kept.
    if (changed < older_than) out.push_back(std::move(path));
  }
  return out;
}

void remove_stale_save_temporaries(const std::filesystem::path& target) {
  const auto cutoff = std::chrono::system_clock::now() - kStaleAfter;
  for (const auto& path : stale_save_temporaries(target, cutoff)) (void)::unlink(path.c_str());
}

}  // namespace vantrel
