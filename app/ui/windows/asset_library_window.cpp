// The Asset Library: the built-in drawings by category.
// The window itself is opened by the frame; its body is filled in here.
#include <algorithm>

#include <imgui.h>

#include "app/library/asset_catalogue.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/gl_texture.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/sized_text.h"
#include "app/ui/visuals.h"
#include "app/ui/windows/windows.h"

namespace vantrel::ui {

namespace {

constexpr float kCellRounding = 8.0f;
constexpr float kImageGap = 4.0f;
constexpr float kPictureSlot = 70.0f;  // the tallest picture a card draws

void asset_category_chips(EditorApp& app, const AssetLibraryView& view) {
  bool first = true;
  for (const auto& chip : view.chips) {
    if (!first) ImGui::SameLine();
    first = false;
    ImVec2 size = ImGui::CalcTextSize(chip.label.data());
    if (ImGui::Selectable(chip.label.data(), chip.selected, 0, size)) app.asset_category = chip.value;
    if (e2e_probe_enabled()) e2e_probe("asset_chip_" + std::to_string(chip.value));
  }
}

// One cell's content, 116 wide, centred across; true when the entry was chosen.
bool asset_card(EditorApp& app, const AssetEntry& entry, const AssetLibraryView& view, float s) {
  bool chosen = false;
  const float width = kAssetCardContentWidth * s;
  const float left = ImGui::GetCursorPosX();
  auto centre = [&](float w) { ImGui::SetCursorPosX(left + std::max(0.0f, (width - w) * 0.5f)); };
  // The picture sits in a slot of the largest picture's height, so the cells of a row line up.
  const float top = ImGui::GetCursorPosY();
  if (auto it = app.asset_textures.find(entry.id); it != app.asset_textures.end()) {
    AssetImageSize size = asset_card_image_size(it->second->width(), it->second->height());
    centre(size.width * s);
    ImGui::SetCursorPosY(top + std::max(0.0f, (kPictureSlot - size.height) * 0.5f) * s);
    auto texture = reinterpret_cast<ImTextureID>(it->second->handle());
    // The picture itself is the button: no frame of its own, only the hover tint.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    chosen |= ImGui::ImageButton(texture, ImVec2(size.width * s, size.height * s), ImVec2(0, 0), ImVec2(1, 1), 0);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
  }
  ImGui::SetCursorPosX(left);
  ImGui::SetCursorPosY(top + kPictureSlot * s);
  ImGui::Dummy(ImVec2(width, kImageGap * s));
  float button = ImGui::CalcTextSize(entry.name.c_str()).x + ImGui::GetStyle().FramePadding.x * 2.0f;
  centre(button);
  chosen |= ImGui::SmallButton(entry.name.c_str());
  if (e2e_probe_enabled()) e2e_probe("asset_" + entry.id);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", view.tooltip.data());
  return chosen;
}

std::optional<AssetEntry> asset_grid(EditorApp& app, const AssetLibraryView& view, float s) {
  std::optional<AssetEntry> chosen;
  const int columns = asset_grid_columns(ImGui::GetContentRegionAvail().x / s);
  const ImU32 card = ImGui::GetColorU32(to_imvec(app.palette.card));
  const ImU32 border = ImGui::GetColorU32(to_imvec(app.palette.border));
  const float pad = kAssetCardPadding * s;
  const float cell_width = kAssetCardContentWidth * s + 2 * pad;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kAssetCellGap * s, kAssetCellGap * s));
  for (std::size_t i = 0; i < view.listed.size(); ++i) {
    const AssetEntry& entry = view.listed[i];
    if (i % static_cast<std::size_t>(columns) != 0) ImGui::SameLine();
    ImGui::PushID(entry.id.c_str());
    ImGui::BeginGroup();
    ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + pad, top_left.y + pad));
    ImGui::BeginGroup();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    if (asset_card(app, entry, view, s)) chosen = entry;  // a later click in the frame wins
    ImGui::PopStyleVar();
    ImGui::EndGroup();
    ImVec2 bottom = ImGui::GetItemRectMax();
    ImVec2 cell_max(top_left.x + cell_width, bottom.y + pad);
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(top_left, cell_max, card, kCellRounding * s);
    draw->AddRect(top_left, cell_max, border, kCellRounding * s, 0, 1.0f);
    draw->ChannelsMerge();
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy(ImVec2(cell_width, cell_max.y - top_left.y));
    ImGui::EndGroup();
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  return chosen;
}

}  // namespace

std::optional<AssetEntry> asset_library_window(EditorApp& app, bool chinese) {
  const float s = ui_scale();
  AssetLibraryView view = asset_library_view(app.asset_category, chinese);
  asset_category_chips(app, view);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 6 * s));
  ImGui::Separator();
  ImGui::PopStyleVar();
  // A chip clicked this frame lists its entries in the same frame.
  view = asset_library_view(app.asset_category, chinese);
  load_asset_thumbnails(app.asset_textures, view.listed, make_gl_texture);
  std::optional<AssetEntry> chosen;
  if (ImGui::BeginChild("##asset_grid", ImVec2(0, 0), false, kNavScrollArea)) chosen = asset_grid(app, view, s);
  ImGui::EndChild();
  return chosen;
}

}  // namespace vantrel::ui
