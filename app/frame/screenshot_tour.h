// The screenshot tour: a scripted run that stages six scenes, saves a
// screenshot after each, exports the project once and closes the program.
#pragma once

#include <string_view>

#include "app/frame/frame_io.h"
#include "app/state/editor_app.h"

namespace vantrel {

// The tour step of the per-frame update (only while the tour is on).
void run_tour_step(EditorApp& app, FrameInput& input, WindowCommands& out);

// File name of the screenshot with the given index.
std::string_view tour_shot_name(std::size_t index);

inline constexpr std::string_view kTourExportName = "07_windows_exported_comic.png";
inline constexpr int kTourDelayFrames = 4;
inline constexpr std::uint32_t kTourExportDpi = 150;

}  // namespace vantrel
