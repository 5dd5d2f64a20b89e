// Pasting from the application's element clipboard and from the system
// clipboard (an image, else text). System clipboard content is outside input:
// an image past the decoder's size limit, with no pixels, or with a pixel
// buffer shorter than its size counts as no image; pasted text is capped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/state/editor_app.h"

namespace vantrel {

// The longest caption a text paste makes, in bytes of UTF-8; longer text is cut
// at a character boundary. Our limit: some 3,000 words, far beyond any caption,
// yet a page holding it still renders in tens of milliseconds.
inline constexpr std::size_t kMaxPastedTextBytes = 16 * 1024;

// The system clipboard's image as a photo: into the selected unlocked panel,
// image or sticker, else the first empty unlocked panel, else a new image
// element. False (nothing changed, nothing shown) when there is no usable image;
// the callers word their own message.
bool paste_screenshot(EditorApp& app);

// Ctrl+V: the copied element at +24/+24 of where it was copied, else the
// clipboard image, else the clipboard text as a frameless caption, else
// "Nothing to paste (copy text, image, or element first)".
void paste(EditorApp& app);

// Clipboard text made fit for a caption: Unicode white space trimmed at both
// ends, invalid UTF-8 replaced by U+FFFD, cut to `limit` bytes at a character
// boundary (and trimmed again). Empty when nothing is left.
std::string caption_text_from_clipboard(std::string_view text, std::size_t limit = kMaxPastedTextBytes);

}  // namespace vantrel
