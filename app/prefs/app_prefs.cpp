// Loading, saving and the recent-files list of the preferences; the settings
// folder and the recovery file.
#include "app/prefs/app_prefs.h"

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/platform.h"
#include "project/folder_files.h"
#ifndef _WIN32
#include "project/save_file_ops.h"
#endif

namespace vantrel {

namespace fs = std::filesystem;

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

fs::path app_data_dir() {
  fs::path folder = platform::settings_folder();
  if (folder.empty()) return fs::path(".") / "Vantrel";
  return folder;
}

void delete_recovery_file_in(const fs::path& settings_dir) {
  std::error_code ec;
  fs::remove(recovery_file_path(settings_dir), ec);
}

bool write_file_replacing(const fs::path& link_or_file, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const fs::path& target = link_or_file;
  fs::path temp = target;
  temp += ".tmp-" + std::to_string(::_getpid()) + "-" + std::to_string(counter.fetch_add(1));
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    ok = static_cast<bool>(out);
  }
#else
  // The file keeps its identity: a link stays a link to the new content, and the permissions and
  // owner of the old file carry over.
  const fs::path target = resolve_link_target(link_or_file);
  const std::optional<FileIdentity> identity = file_identity(target);
  fs::path temp = target;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (identity) apply_file_identity(fd, *identity);
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) ok = false;
    else if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
#endif
  std::error_code ec;
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

namespace {

// Moves a preferences file that cannot be read as JSON out of the way of the next
// save, to the first free kept-aside name beside it. Nothing is reported; when no
// name is free (a hundred kept already) the file stays.
void keep_prefs_aside(const fs::path& file) {
  constexpr int kMaxKeptAside = 100;
  for (int n = 1; n <= kMaxKeptAside; ++n) {
    std::string name(kPrefsKeptAsideName);
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    const fs::path aside = file.parent_path() / name;
    std::error_code ec;
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;  // taken, or unknown
    fs::rename(file, aside, ec);
    return;
  }
}

}  // namespace

AppPrefs AppPrefs::load(const fs::path& folder) {
  const fs::path file = folder / kPrefsFileName;
  // A larger file is not a preferences file.
  constexpr std::uint64_t kMaxPrefsBytes = 1u << 20;
  // The core's reader checks the type without blocking: a FIFO, a device or a folder of
  // this name is no preferences file and gives the defaults at once.
  std::string text;
  auto bytes = read_regular_file_capped(file, kMaxPrefsBytes);
  if (bytes) {
    text.assign(bytes->begin(), bytes->end());
  } else {
    std::error_code ec;
    // Only a regular file that is too large is read on as "not JSON" (and so kept aside).
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) <= kMaxPrefsBytes || ec) return make_default();
  }
  bool is_json = false;
  std::optional<AppPrefs> parsed = read_prefs_json(text, &is_json);
  if (!parsed) {
    if (!is_json) keep_prefs_aside(file);
    return make_default();
  }
  AppPrefs prefs = std::move(*parsed);
  std::vector<fs::path> kept;
  for (auto& path : prefs.recent_files) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st)) kept.push_back(std::move(path));
  }
  if (kept.size() > kMaxRecentFiles) kept.resize(kMaxRecentFiles);
  prefs.recent_files = std::move(kept);
  return prefs;
}

void AppPrefs::save(const fs::path& folder) const {
  std::error_code ec;
  fs::create_directories(folder, ec);
  (void)write_file_replacing(folder / kPrefsFileName, write_prefs_json(*this));
}

namespace {

// The parts of a path: a separator at the end and "." inside add no part.
std::vector<fs::path> path_parts(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& part : path) {
    if (part.empty() || (part == "." && !parts.empty())) continue;
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

void AppPrefs::add_recent(const fs::path& path) {
  const std::vector<fs::path> parts = path_parts(path);
  std::erase_if(recent_files, [&](const fs::path& p) { return path_parts(p) == parts; });
  recent_files.insert(recent_files.begin(), path);
  if (recent_files.size() > kMaxRecentFiles) recent_files.resize(kMaxRecentFiles);
}

}  // namespace vantrel
