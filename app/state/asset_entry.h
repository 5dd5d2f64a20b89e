// One built-in drawing of the asset library, as the library hands it to the
// per-frame update for placing on the page.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantrel {

enum class AssetCategory : std::uint8_t { Speech = 0, ExplosionsAndSmoke = 1, BadgesAndDividers = 2 };

struct AssetEntry {
  std::string id;    // stored in the placed element's assetIdentifier
  std::string name;  // shown on the card and in the status message
  std::span<const std::uint8_t> svg;  // a complete SVG document
  AssetCategory category = AssetCategory::Speech;
  bool balloon = false;  // placed as a balloon with text, else as a sticker
};

}  // namespace vantrel
