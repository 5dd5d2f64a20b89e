/*
 * Scans the arguments twice: first for the tour flag, which ends parsing at once, then for the
 * first path that exists.
 */
#include "app/shell/command_line.h"

#include <system_error>

namespace vantrel {

StartOptions parse_command_line(const std::vector<std::string>& args) {
  StartOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--smoke-screenshots") continue;
    if (i + 1 < args.size()) options.tour_dir = std::filesystem::path(args[i + 1]);
    return options;
  }
  // Starts at 1 because the program's own path normally exists and would be taken as the file to
  // open.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && arg.front() == '-') continue;
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(arg, ec);  // fails for a path naming nothing
    if (!ec && std::filesystem::exists(st) && !arg.empty()) {
      options.start_path = std::filesystem::path(arg);
      return options;
    }
  }
  return options;
}

}  // namespace vantrel
