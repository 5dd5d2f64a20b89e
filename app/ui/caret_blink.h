// When the caret of the text field being typed into next blinks. The frame loop
// sleeps while nothing is pending; without a frame at the blink the caret would
// stay in whatever phase the last frame left it.
#pragma once

#include <optional>

namespace vantrel::ui {

// Seconds until the caret shows or hides; none when no text field is being typed into.
std::optional<double> caret_blink_seconds();

}  // namespace vantrel::ui
