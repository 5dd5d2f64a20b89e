// The editor on large projects: what one edit costs, measured through the application's own
// state and passes (no window, no GPU) on projects the benchmark generates itself (never
// committed), each figure beside the same work on the sample page. Each section lives in a
// header of its own (editor_*.h).
//
// Usage: bench_editor [thumbnails|saving|typing]   (one section; all without one)
#include <cstdio>
#include <string_view>

#include "app/bridge/core_bridge.h"
#include "editor_saving.h"
#include "editor_thumbnails.h"
#include "editor_typing.h"

int main(int argc, char** argv) {
  const std::string_view only = argc > 1 ? argv[1] : "";
  auto runs = [&](std::string_view section) { return only.empty() || only == section; };
  const vantrel::bridge::Fonts fonts = vantrel::bridge::load_fonts();
  if (!fonts || !fonts->set) {
    std::fprintf(stderr, "the embedded fonts did not load\n");
    return 1;
  }
  if (runs("thumbnails")) bench::thumbnails::section(fonts);
  if (runs("saving")) bench::saving::section();
  if (runs("typing")) bench::typing::section(fonts);
  return 0;
}
