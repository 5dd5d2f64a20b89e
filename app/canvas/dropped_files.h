// Files dropped on the window: a project file opens (through the Unsaved Changes
// prompt while there are unsaved changes), pictures become photos, into the panel
// under the pointer when there is one; everything else is ignored. And the overlay
// shown while files are dragged over the window.
//
// Dropped paths are outside input: a project goes through the Open command's reader,
// which opens a project folder, refuses a device or a pipe without blocking on it and
// caps what it reads; pictures are read through the photo commands, which refuse
// anything but a regular file and cap them too. What cannot be read is reported there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/canvas/canvas_display_list.h"

namespace vantrel {

// The extension after the last dot of the file name, ASCII letters lower-cased; none
// for a name without a dot, one whose only dot leads, or one that is not valid UTF-8.
std::optional<std::string> file_extension(const std::filesystem::path& path);
bool is_project_path(const std::filesystem::path& path);  // vantrel, json, cbz
bool is_image_path(const std::filesystem::path& path);    // png, jpg, jpeg, bmp, svg, webp

// The dropped files' paths in their order, leaving out empty ones.
std::vector<std::filesystem::path> dropped_file_paths(const std::vector<std::filesystem::path>& dropped);
// The paths with an image extension, in their order.
std::vector<std::filesystem::path> supported_image_paths(const std::vector<std::filesystem::path>& paths);

// The element that takes the first dropped photo: the topmost element under the
// pointer when it is an unlocked panel, image or sticker; none otherwise.
std::optional<ElementId> drop_target(const ComicPage& page, const CanvasView& view, std::optional<Vec2f> pointer);

// Step 4 of the canvas frame: takes `dropped_files` (emptying it) and acts on them.
// `view` is the frame's view (none without a paintable page); `pointer` where the
// files were dropped, when known.
void handle_drops(EditorApp& app, const std::optional<CanvasView>& view, std::optional<Vec2f> pointer);

// The overlay over the canvas area while something is dragged over the window.
void append_drop_overlay(const EditorApp& app, const CanvasView& view, CanvasDisplayList& out);

}  // namespace vantrel
