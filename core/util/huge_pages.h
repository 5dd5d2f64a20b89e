// Advice that large buffers be taken in 2 MiB pages.
//
// A buffer written whole right after it is made (a decoded photo, a page raster) otherwise comes in
// 4 KiB at a time, one fault each, which costs a good share of the decode or the drawing itself, the
// more so on every core at once. The advice is a hint: the memory reads the same without it.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace vantrel {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Advises the whole 2 MiB pages that lie within [data, data + bytes).
inline void advise_huge_pages(void* data, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
  const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t{kHugePageBytes - 1};
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace vantrel
