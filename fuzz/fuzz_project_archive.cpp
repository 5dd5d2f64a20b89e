// Opens arbitrary bytes as a project archive: directory, JSON copies, asset table. The photos are
// read once on one thread and once on several; the two must agree.
#include <cstddef>
#include <cstdint>

#include "project/project_file.h"

namespace {

// The same outcome: the same error, or the same photos in the same elements (ids that repeat are
// replaced by random ones, so the documents themselves are not compared).
bool same_outcome(const vantrel::Result<vantrel::OpenedProject>& a, const vantrel::Result<vantrel::OpenedProject>& b) {
  if (a.ok() != b.ok()) return false;
  if (!a) return a.error() == b.error();
  if (a->unread_photos != b->unread_photos || a->project.pages.size() != b->project.pages.size()) return false;
  for (std::size_t p = 0; p < a->project.pages.size(); ++p) {
    const auto& x = a->project.pages[p].elements;
    const auto& y = b->project.pages[p].elements;
    if (x.size() != y.size()) return false;
    for (std::size_t e = 0; e < x.size(); ++e)
      if (x[e].imageData != y[e].imageData || x[e].imageStoragePath != y[e].imageStoragePath) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  // Small caps keep each run fast; the caps themselves are what is exercised.
  ProjectReadLimits limits;
  limits.document_bytes = 8u << 20;
  limits.photo_bytes = 8u << 20;
  limits.archive_budget_floor = 32u << 20;
  auto archive = ZipReader::open_memory({data, size}, "Invalid zip archive: ");
  if (!archive) return 0;
  limits.max_threads = 1;
  auto one = open_project_archive(*archive, limits);
  limits.max_threads = 4;
  auto several = open_project_archive(*archive, limits);
  if (!same_outcome(one, several)) __builtin_trap();
  return 0;
}
