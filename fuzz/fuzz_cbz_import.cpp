// Feeds arbitrary bytes to the CBZ import as an archive held in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "project/cbz_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto project = vantrel::import_cbz_bytes(std::span<const std::uint8_t>(data, size), "fuzz");
  if (project.ok() && project->pages.empty()) __builtin_trap();  // success always brings pages
  return 0;
}
