// When the frame loop draws its next frame: at once while anything on screen is
// still changing or being waited for (a wheel notch being handed out, a running
// job and its spinner, pictures still to draw or arriving from a worker, a Tab's
// focus move, an interface atlas with new characters, files dragged over the window,
// the tour), otherwise when the next timed event it knows of falls
// due (the autosave, the status message's timer, a held press turning into a
// drag, the text caret's blink), otherwise only on the next input event.
#pragma once

#include <optional>

#include "app/frame/frame_io.h"
#include "app/state/editor_app.h"

namespace vantrel {

// What only the drawing layer knows is still under way, gathered after each frame.
struct DrawingPending {
  bool wheel_smoothing = false;  // a wheel notch is still spreading over the frames
  bool focus_move = false;       // a Tab's focus move still has frames to go
  bool interface_atlas = false;  // an interface atlas with new characters is on the way
  std::optional<double> pointer_hold_seconds;  // a press held still becomes a drag this much later
  std::optional<double> caret_blink_seconds;   // the caret of the field being typed into blinks then
};

struct FramePacing {
  bool draw_now = false;               // draw the next frame without waiting
  std::optional<double> wait_seconds;  // else wait for an event at most this long (none: events only)
  bool operator==(const FramePacing&) const = default;
};

// True when something is pending: the next frame follows at once.
bool frame_pending(const EditorApp& app, const DrawingPending& drawing, const WindowCommands& out);

// The next frame after one that asked `out` of the window.
FramePacing next_frame_pacing(const EditorApp& app, const DrawingPending& drawing, const WindowCommands& out,
                              Instant now);

}  // namespace vantrel
