// Opens arbitrary bytes as a project archive: directory, JSON copies, asset table.
#include <cstddef>
#include <cstdint>

#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  // Small caps keep each run fast; the caps themselves are what is exercised.
  ProjectReadLimits limits;
  limits.document_bytes = 8u << 20;
  limits.photo_bytes = 8u << 20;
  limits.archive_budget_floor = 32u << 20;
  auto archive = ZipReader::open_memory({data, size}, "Invalid zip archive: ");
  if (!archive) return 0;
  auto opened = open_project_archive(*archive, limits);
  (void)opened;
  return 0;
}
