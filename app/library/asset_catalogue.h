// The asset library's catalogue of built-in drawings (stickers, badges, a
// divider and speech balloons), its category filter, and the grid and card
// measures of the library window, as plain functions without a window.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "app/state/asset_entry.h"
#include "app/state/texture.h"

namespace vantrel {

// The filter value that keeps every entry.
inline constexpr std::uint8_t kAllAssets = 0xFF;
inline constexpr std::size_t kAssetCount = 55;

// The 55 entries in their fixed order; the SVG bytes are embedded in the program.
std::span<const AssetEntry> asset_catalogue();

// The entries whose category byte equals `category`, in catalogue order; all for 0xFF.
std::vector<AssetEntry> assets_in_category(std::span<const AssetEntry> catalogue, std::uint8_t category);

// One chip of the category row: its label and the filter value it sets.
struct AssetCategoryChip {
  std::string_view label;
  std::uint8_t value = kAllAssets;
};
// The four chips in row order, labelled in the interface language.
std::span<const AssetCategoryChip> asset_category_chips(bool chinese);

// What the library shows in one frame: the chips with the selected one, the
// listed entries and the name button's tooltip.
struct AssetLibraryView {
  struct Chip {
    std::string_view label;
    std::uint8_t value = kAllAssets;
    bool selected = false;
  };
  std::vector<Chip> chips;
  std::vector<AssetEntry> listed;
  std::string_view tooltip;
};
AssetLibraryView asset_library_view(std::uint8_t category, bool chinese);

// For each listed entry whose id is not yet cached, rasterises its SVG into the
// 140 x 110 box (aspect kept) and stores the texture under the id. A failure
// stores nothing, so that entry is tried again on the next call. Entries once
// stored are kept for the whole run.
void load_asset_thumbnails(std::map<std::string, TextureHandle>& cache, std::span<const AssetEntry> listed,
                           const TextureMaker& make_texture);

// ---- Grid and card measures (logical points)
inline constexpr std::uint32_t kAssetThumbWidth = 140, kAssetThumbHeight = 110;  // raster box
inline constexpr float kAssetCellPitch = 138.0f;  // available width per column
inline constexpr float kAssetCellGap = 10.0f;
inline constexpr float kAssetCardContentWidth = 116.0f;
inline constexpr float kAssetCardPadding = 8.0f;

// max(3, floor(width / 138)); a width that is not a number gives the minimum.
int asset_grid_columns(float available_width);

struct AssetImageSize {
  float width = 0;
  float height = 0;
  bool operator==(const AssetImageSize&) const = default;
};
// The card's picture size for a texture of the given pixel size: scaled into
// 96 x 70 (aspect kept), at least 12 wide and 10 high.
AssetImageSize asset_card_image_size(int texture_width, int texture_height);

}  // namespace vantrel
