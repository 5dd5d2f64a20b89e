// Files of assets/ carried inside the program (fonts, icon, sample photos, stickers).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantrel {

// The bytes of an embedded file by its path below assets/ ("fonts/Bangers-Regular.ttf");
// empty when no such file was embedded. The bytes live as long as the program.
std::span<const std::uint8_t> embedded_asset(std::string_view name);

// Every embedded path, sorted.
std::vector<std::string_view> embedded_asset_names();

}  // namespace vantrel
