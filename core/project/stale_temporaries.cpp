#include "project/stale_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kTemporaryInfix = ".tmp_";
constexpr auto kStaleAfter = std::chrono::hours(1);

bool is_uuid_text(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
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
  if (target_name.empty() || file_name.size() < 1 + target_name.size() + kTemporaryInfix.size()) return false;
  if (file_name.front() != '.' || file_name.substr(1, target_name.size()) != target_name) return false;
  std::string_view rest = file_name.substr(1 + target_name.size());
  return rest.starts_with(kTemporaryInfix) && is_uuid_text(rest.substr(kTemporaryInfix.size()));
}

std::vector<std::filesystem::path> stale_save_temporaries(const std::filesystem::path& target,
                                                          std::filesystem::file_time_type older_than) {
  std::vector<std::filesystem::path> out;
  const std::string name = target.filename().native();
  if (name.empty() || !is_valid_utf8(name)) return out;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (!is_save_temporary_of(path.filename().native(), name)) continue;
    // The file itself, not what a link names; only regular files are a save's.
    std::error_code status_ec;
    const auto status = std::filesystem::symlink_status(path, status_ec);
    if (status_ec || !std::filesystem::is_regular_file(status)) continue;
    const auto changed = std::filesystem::last_write_time(path, status_ec);
    if (!status_ec && changed < older_than) out.push_back(path);
  }
  return out;
}

void remove_stale_save_temporaries(const std::filesystem::path& target) {
  const auto cutoff = std::filesystem::file_time_type::clock::now() - kStaleAfter;
  for (const auto& path : stale_save_temporaries(target, cutoff)) (void)::unlink(path.c_str());
}

}  // namespace vantrel
