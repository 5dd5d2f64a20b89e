// Font files read once per process: every face of one file, whoever opens it (the lettering's
// fallback faces, the interface's atlas), shares one buffer of the file's bytes while any holds it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "render/text/font_face.h"

namespace vantrel {

// A system font file larger than this is not read (the largest CJK collections are about
// 100 MB); a limit we chose so that a stray file cannot exhaust memory.
inline constexpr std::uint64_t kMaxFontFileBytes = 256ull * 1024 * 1024;

// The whole file (a regular file of at most kMaxFontFileBytes), read once: while a caller still
// holds the bytes, another call for the same file (by its canonical path) gets the same buffer.
// Null when it cannot be read or is empty.
FontBytes shared_font_file(const std::filesystem::path& path);

}  // namespace vantrel
