// The machine's physical memory, which budgets of caches and exports are sized from.
#pragma once

#include <cstdint>

namespace vantrel {

// Bytes of physical memory; `fallback` when the system does not tell.
std::uint64_t physical_memory_bytes(std::uint64_t fallback = std::uint64_t{1} << 30);

}  // namespace vantrel
