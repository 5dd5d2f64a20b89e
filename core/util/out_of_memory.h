// Running out of memory as a failure like any other: the one text it is reported with, and a
// per-thread count kept by code that turns a failed allocation into an empty result (the image
// decoders), so that a caller can tell "out of memory" from "not an image".
#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kOutOfMemoryText = "Out of memory";

// Counts one allocation that failed on this thread and was absorbed.
void note_allocation_failure() noexcept;
// Allocation failures absorbed on this thread so far; compare before and after a call.
std::uint64_t allocation_failures_on_this_thread() noexcept;

}  // namespace vantrel
