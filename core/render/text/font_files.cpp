#include "render/text/font_files.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "project/folder_files.h"

namespace vantrel {

FontBytes shared_font_file(const std::filesystem::path& path) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::weak_ptr<const std::vector<std::uint8_t>>> held;
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
  if (ec) key = path;
  std::lock_guard lock(mutex);
  if (auto it = held.find(key); it != held.end()) {
    if (FontBytes bytes = it->second.lock()) return bytes;
  }
  // Entries whose bytes are gone are dropped as we go, so the map stays as small as the set of
  // files in use.
  std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
  auto read = read_regular_file_capped(path, kMaxFontFileBytes);
  if (!read || read->empty()) return nullptr;
  FontBytes bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
  held[key] = bytes;
  return bytes;
}

}  // namespace vantrel
