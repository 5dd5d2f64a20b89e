/*
 * Builds the names of export files from the path the user chose. Page names join a stem and an
 * extension, each with its own fallback, so "art/story.png" with n = 2 gives
 * "art/story-page-2.png".
 */
#include "export/file_naming.h"

#include "util/utf8.h"

namespace vantrel {

std::optional<std::string> utf8_file_stem(const std::filesystem::path& path) {
  std::string stem = path.stem().native();
  if (stem.empty() || !is_valid_utf8(stem)) return std::nullopt;
  return stem;
}

namespace {

std::optional<std::string> utf8_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().native();
  // extension() keeps the dot, so "story." yields just "." and counts as having none here.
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
  // A lone trailing dot or an unrelated suffix counts as an extension: "my.story" is returned
  // unchanged.
  if (!chosen.extension().empty()) return chosen;
  std::filesystem::path out = chosen;
  out += ".";
  out += std::string(export_format_extension(format));
  return out;
}

}  // namespace vantrel
