// What the program gives back once it rests: after kRestSeconds in which no frame took input or
// had more to draw, the decoded photos that nothing shows any more and the heap's free pages. A
// program left alone then holds what it shows, not what it last worked on.
#pragma once

#include <optional>

#include "app/services/app_services.h"

namespace vantrel {

inline constexpr double kRestSeconds = 5.0;  // our choice: well past a pause between edits

class RestRelease {
 public:
  // Called after every frame, `busy` when the frame took input or has more to draw. True when
  // the release is due now (once per rest); `wake_in` receives the seconds until it is due while
  // it waits, so the loop wakes for it, and nothing once it is done.
  bool after_frame(bool busy, Instant now, std::optional<double>& wake_in);

 private:
  Instant last_busy_{};
  bool released_ = true;  // nothing to give back before the first busy frame
};

// Lets go of the shared photo cache's unheld photos and returns the free heap to the system.
void release_memory_at_rest();

}  // namespace vantrel
