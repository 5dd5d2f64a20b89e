// The command line: the screenshot tour's folder or a file to open at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct StartOptions {
  std::optional<std::filesystem::path> tour_dir;
  std::optional<std::filesystem::path> start_path;
  bool operator==(const StartOptions&) const = default;
};

// `args` holds every argument, the program path first. "--smoke-screenshots"
// anywhere wins (the next argument is the tour folder; none when it is last);
// otherwise the first later argument not starting with "-" that names an
// existing file or folder is the start path.
StartOptions parse_command_line(const std::vector<std::string>& args);

}  // namespace vantrel
