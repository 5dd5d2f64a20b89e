// The frame's last line against running out of memory: each part of a frame that runs commands
// (each logic step, the drawing of the panels and windows) runs through run_guarded. A
// std::bad_alloc out of it takes back the command under way, so the document, its unsaved mark
// and its undo history are as they were, and puts "Out of memory" on the status line; the
// program goes on with the next part. Commands that can say more (a save, an open, an import)
// report their own failure text before it comes to this.
#pragma once

#include <new>

#include "app/state/editor_app.h"

namespace vantrel {

// Takes back the command under way and shows "Out of memory". Never throws.
void report_out_of_memory(EditorApp& app) noexcept;

// Runs `body` as one guarded part; false when it ran out of memory.
template <class Body>
bool run_guarded(EditorApp& app, Body&& body) {
  app.open_command.reset();  // whatever came before this part is done
  try {
    body();
  } catch (const std::bad_alloc&) {
    report_out_of_memory(app);
    return false;
  }
  app.open_command.reset();
  return true;
}

}  // namespace vantrel
