/*
 * Multiplies the system's page count by its page size, in 64 bits.
 */
#include "util/physical_memory.h"

#include <unistd.h>

namespace vantrel {

std::uint64_t physical_memory_bytes(std::uint64_t fallback) {
  const long pages = ::sysconf(_SC_PHYS_PAGES), page_bytes = ::sysconf(_SC_PAGESIZE);
  // `sysconf` answers -1 for what it cannot tell.
  if (pages <= 0 || page_bytes <= 0) return fallback;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_bytes);
}

}  // namespace vantrel
