// Photo commands: a photo into a panel, as an image layer of its own, or a
// batch that fills the empty panels in order and adds four-panel pages when
// they run out; and resetting a photo's crop. Files are outside input: only
// regular files are read, capped in size, and every file is read and decoded
// before the document changes. Only the file's bytes are stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/state/editor_app.h"
#include "util/result.h"

namespace vantrel {

// The largest photo file we read (our limit; the decoder itself allows 512 MiB
// of decoded pixels).
inline constexpr std::uint64_t kMaxPhotoFileBytes = 256ull * 1024 * 1024;

// The filter of every photo dialog: "Images" (png, jpg, jpeg, webp, bmp, svg).
DialogFilter photo_dialog_filter();

// The file's bytes, or the system's reason it could not be read (not a regular
// file, over the cap, or an error of the read itself).
Result<std::vector<std::uint8_t>> read_photo_file(const std::filesystem::path& path);
// True when the bytes decode as an image (an SVG is rasterised at 64 x 64 for the check).
bool photo_decodes(const std::vector<std::uint8_t>& bytes);

// A selected unlocked panel, image or sticker gets one photo; otherwise the
// dialog for several files feeds a batch.
void choose_photos(EditorApp& app);
void reset_photo_crop(EditorApp& app, ElementId id);
void add_photo_layer(EditorApp& app);
void import_photo_into_panel(EditorApp& app, ElementId id);
void import_photos_into_panels(EditorApp& app, const std::vector<std::filesystem::path>& files,
                               std::optional<ElementId> target);

}  // namespace vantrel
