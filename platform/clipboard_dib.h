// Reading a device-independent bitmap (the Windows clipboard's CF_DIB block) into
// straight RGBA rows. Plain byte parsing with no OS header, so it is tested on
// every system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace vantrel::platform {

// Uncompressed 24- and 32-bit DIBs, bottom-up or top-down; alpha is 255 (the
// clipboard's fourth byte is undefined). The header's numbers are outside input:
// a block shorter than they claim, a size past the decoder's 512 MiB of pixels or
// another format gives none, checked in 64-bit arithmetic before any allocation.
std::optional<ClipboardPixels> dib_to_rgba(std::span<const std::uint8_t> block);

}  // namespace vantrel::platform
