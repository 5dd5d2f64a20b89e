/*
 * Keeps one tally per thread, without locks; a failure absorbed on a worker does not show in the
 * starting thread's count.
 */
#include "util/out_of_memory.h"

namespace vantrel {
namespace {
thread_local std::uint64_t g_absorbed_failures = 0;
}

void note_allocation_failure() noexcept { ++g_absorbed_failures; }
std::uint64_t allocation_failures_on_this_thread() noexcept { return g_absorbed_failures; }

}  // namespace vantrel
