// Program entry: the command line, the window, and the exit status.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/services/platform_services.h"
#include "app/shell/window_shell.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  vantrel::Status status = vantrel::run_window_shell(vantrel::parse_command_line(args));
  int code = 0;
  if (!status.ok()) {
    std::fprintf(stderr, "Error: %s\n", status.error().c_str());
    code = 1;
  }
  // A job still running ends with the process; it must not meet static objects
  // being destroyed under it.
  if (vantrel::PlatformServices::jobs_running() > 0) {
    std::fflush(nullptr);
    std::quick_exit(code);
  }
  return code;
}
