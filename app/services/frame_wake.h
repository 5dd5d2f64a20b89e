// Waking the frame loop from another thread: the loop sleeps while nothing is
// pending, so a thread whose result the interface waits for (a job, a picture
// drawn off the frame) calls wake_frame once it has handed the result over.
#pragma once

namespace vantrel {

// The shell installs how to wake its loop (null: waking does nothing, as in tests).
// Safe to call from any thread at any time.
void set_frame_wake(void (*wake)());
void wake_frame();

}  // namespace vantrel
