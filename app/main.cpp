// Program entry: the command line, the window, and the exit status.
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/window_shell.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  vantrel::Status status = vantrel::run_window_shell(vantrel::parse_command_line(args));
  if (!status.ok()) {
    std::fprintf(stderr, "Error: %s\n", status.error().c_str());
    return 1;
  }
  return 0;
}
