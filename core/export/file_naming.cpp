#include "export/file_naming.h"

namespace vantrel {

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += len;
  }
  return true;
}

std::optional<std::string> utf8_file_stem(const std::filesystem::path& path) {
  std::string stem = path.stem().native();
  if (stem.empty() || !is_valid_utf8(stem)) return std::nullopt;
  return stem;
}

namespace {

std::optional<std::string> utf8_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().native();
  if (ext.size() <= 1 || !is_valid_utf8(ext)) return std::nullopt;
  return ext.substr(1);
}

}  // namespace

std::filesystem::path page_file_name(const std::filesystem::path& chosen, std::uint64_t n,
                                     std::string_view fallback_extension) {
  const std::string stem = utf8_file_stem(chosen).value_or("comic");
  const std::string ext = utf8_extension(chosen).value_or(std::string(fallback_extension));
  std::filesystem::path folder = chosen.parent_path();
  if (folder.empty()) folder = ".";
  return folder / (stem + "-page-" + std::to_string(n) + "." + ext);
}

std::filesystem::path export_target_path(const std::filesystem::path& chosen, ExportFormat format) {
  if (!chosen.extension().empty()) return chosen;
  std::filesystem::path out = chosen;
  out += ".";
  out += std::string(export_format_extension(format));
  return out;
}

}  // namespace vantrel
