/*
 * Counts the time since the last busy frame, reports the release once when it reaches
 * kRestSeconds, and is armed again by the next busy frame.
 */
#include "app/frame/rest_release.h"

#include <chrono>

#include "image/photo_cache.h"
#include "platform/platform.h"

namespace vantrel {

bool RestRelease::after_frame(bool busy, Instant now, std::optional<double>& wake_in) {
  wake_in.reset();
  if (busy) {
    last_busy_ = now;
    released_ = false;
  }
  if (released_) return false;
  const double rested = std::chrono::duration<double>(now - last_busy_).count();
  if (rested < kRestSeconds) {
    // Two seconds after the last busy frame this gives 5 - 2 = 3.
    wake_in = kRestSeconds - rested;
    return false;
  }
  released_ = true;
  return true;
}

void release_memory_at_rest() {
  // Photos go first, so the memory they free can be returned by the next call.
  shared_photo_cache().release_unheld();
  platform::return_free_memory();
}

}  // namespace vantrel
