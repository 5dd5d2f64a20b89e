/*
 * Builds a fixed list of embedded drawings once and derives from it what the library window shows.
 * An entry's id leads to its embedded SVG and is also the key of its texture. asset_library_view
 * filters the list into one frame's view, and load_asset_thumbnails turns listed entries into
 * textures in a cache that the caller owns. The grid and card measures depend on their arguments
 * alone.
 */
#include "app/library/asset_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "assets/embedded_assets.h"
#include "image/svg_rasterize.h"

namespace vantrel {

namespace {

constexpr std::size_t kSpeechCount = 48;

struct VectorRow {
  const char* id;
  const char* name;
  AssetCategory category;
};

// Catalogue rows 1 to 7; their drawings live under assets/stickers/ by id.
constexpr VectorRow kVectorRows[] = {
    {"vector/starburst_bam", "BAM! Starburst", AssetCategory::ExplosionsAndSmoke},
    {"vector/starburst_red", "Action Burst", AssetCategory::ExplosionsAndSmoke},
    {"vector/smoke_wisp", "Smoke Wisps", AssetCategory::ExplosionsAndSmoke},
    {"vector/speed_divider", "Comic Divider", AssetCategory::BadgesAndDividers},
    {"vector/badge_1", "Badge #1", AssetCategory::BadgesAndDividers},
    {"vector/badge_2", "Badge #2", AssetCategory::BadgesAndDividers},
    {"vector/badge_3", "Badge #3", AssetCategory::BadgesAndDividers},
};
// 7 rows and 48 balloons must add up to 55, so a drawing added without raising the count stops the
// build. The chip labels spell out 55 and 48 as text and need the same change by hand.
static_assert(std::size(kVectorRows) + kSpeechCount == kAssetCount);

std::vector<AssetEntry> build_catalogue() {
  std::vector<AssetEntry> out;
  out.reserve(kAssetCount);
  for (const VectorRow& row : kVectorRows) {
    std::string id = row.id;
    out.push_back({id, row.name, embedded_asset("stickers/" + id + ".svg"), row.category, false});
  }
  // These ids already end in .svg, unlike the rows above, so only the folder goes in front: the
  // first reads stickers/speech/modern/speech_1.svg.
  for (std::size_t n = 1; n <= kSpeechCount; ++n) {
    std::string number = std::to_string(n);
    std::string id = "speech/modern/speech_" + number + ".svg";
    out.push_back({id, "Speech " + number, embedded_asset("stickers/" + id), AssetCategory::Speech, true});
  }
  return out;
}

// The values are compared with the entries' category bytes, so they must follow any renumbering of
// AssetCategory.
constexpr std::array<AssetCategoryChip, 4> kChipsEnglish{{
    {"All (55)", kAllAssets},
    {"Explosions & Smoke", 1},
    {"Badges & Dividers", 2},
    {"Speech SVG (48)", 0},
}};
constexpr std::array<AssetCategoryChip, 4> kChipsChinese{{
    {"全部 (55)", kAllAssets},
    {"爆炸与烟雾", 1},
    {"数字徽章与分割线", 2},
    {"矢量对白气泡 (48)", 0},
}};

constexpr int kMinAssetColumns = 3;
constexpr float kImageBoxWidth = 96.0f, kImageBoxHeight = 70.0f;
constexpr float kMinImageWidth = 12.0f, kMinImageHeight = 10.0f;

}  // namespace

// The list is built on the first call and never changed afterwards, so later calls return a span
// over the same entries.
std::span<const AssetEntry> asset_catalogue() {
  static const std::vector<AssetEntry> catalogue = build_catalogue();
  return catalogue;
}

std::vector<AssetEntry> assets_in_category(std::span<const AssetEntry> catalogue, std::uint8_t category) {
  std::vector<AssetEntry> out;
  for (const AssetEntry& e : catalogue)
    if (category == kAllAssets || static_cast<std::uint8_t>(e.category) == category) out.push_back(e);
  return out;
}

std::span<const AssetCategoryChip> asset_category_chips(bool chinese) {
  return chinese ? std::span<const AssetCategoryChip>(kChipsChinese) : std::span<const AssetCategoryChip>(kChipsEnglish);
}

AssetLibraryView asset_library_view(std::uint8_t category, bool chinese) {
  AssetLibraryView v;
  for (const AssetCategoryChip& chip : asset_category_chips(chinese))
    v.chips.push_back({chip.label, chip.value, chip.value == category});
  v.listed = assets_in_category(asset_catalogue(), category);
  v.tooltip = chinese ? "点击插入画布" : "Click to insert";
  return v;
}

void load_asset_thumbnails(std::map<std::string, TextureHandle>& cache, std::span<const AssetEntry> listed,
                           const TextureMaker& make_texture) {
  for (const AssetEntry& e : listed) {
    if (cache.contains(e.id)) continue;
    auto bitmap = rasterize_svg(e.svg, kAssetThumbWidth, kAssetThumbHeight);
    if (!bitmap) continue;
    // A null texture is not stored, because the id would then count as cached and never be tried
    // again.
    if (TextureHandle texture = make_texture(*bitmap)) cache.emplace(e.id, std::move(texture));
  }
}

int asset_grid_columns(float available_width) {
  if (!(available_width > 0.0f)) return kMinAssetColumns;
  double columns = std::floor(static_cast<double>(available_width) / kAssetCellPitch);
  // The cap comes before the cast, so an infinite width gives 1000 columns instead of overflowing
  // int.
  return columns > kMinAssetColumns ? static_cast<int>(std::min(columns, 1000.0)) : kMinAssetColumns;
}

// The smaller of the two ratios keeps both sides inside the box: 140 x 110 scales by 70 / 110 to
// about 89 x 70. A width of 0 is scaled by height alone, which avoids dividing by zero.
AssetImageSize asset_card_image_size(int texture_width, int texture_height) {
  float w = static_cast<float>(std::max(texture_width, 0));
  float h = static_cast<float>(std::max(texture_height, 1));
  float s = w > 0.0f ? std::min(kImageBoxWidth / w, kImageBoxHeight / h) : kImageBoxHeight / h;
  // The minimums are applied to each side separately, so a very thin picture loses its aspect: 140
  // x 2 becomes 96 x 10.
  return {std::max(w * s, kMinImageWidth), std::max(h * s, kMinImageHeight)};
}

}  // namespace vantrel
