// Runs the independent command-line tools that check export files (qpdf, pdftoppm, zipinfo).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vantrel::test {

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// True when `tool` is found on the PATH.
inline bool tool_available(const std::string& tool) {
  std::string cmd = "command -v " + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Quotes one argument for the shell (the tests pass only their own scratch paths).
inline std::string shell_quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

inline ToolRun run_tool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
  int rc = ::pclose(pipe);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}

}  // namespace vantrel::test
