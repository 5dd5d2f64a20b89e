/*
 * Holds one process-wide atomic callback, loaded once per wake so that the pointer tested is the
 * pointer called.
 */
#include "app/services/frame_wake.h"

#include <atomic>

namespace vantrel {

namespace {
std::atomic<void (*)()> g_wake{nullptr};
}

void set_frame_wake(void (*wake)()) { g_wake.store(wake); }

void wake_frame() {
  if (void (*wake)() = g_wake.load()) wake();
}

}  // namespace vantrel
