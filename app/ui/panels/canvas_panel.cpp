// The central panel: until the interactive canvas is in place it shows the
// current page rendered as one picture, fitted and zoomed like the canvas.
#include <algorithm>
#include <cmath>

#include "app/ui/gl_texture.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

constexpr float kFitMargin = 64.0f;
constexpr float kMinFitRegion = 80.0f;
constexpr float kMinFitZoom = 0.35f;
constexpr float kMaxFitZoom = 1.5f;
constexpr std::uint32_t kMaxPictureDpi = 600;  // our cap for the on-screen picture

// The picture of the page last shown and what it was made for. The render runs
// only when the page, its revision stamp or the pixel density changed.
struct PagePicture {
  PageId page;
  std::uint64_t stamp = 0;
  std::uint32_t dpi = 0;
  TextureHandle texture;
};

void consume_fit(EditorApp& app, const ComicPage& page, const PanelRegion& region) {
  if (!app.fit_requested || region.width() <= kMinFitRegion || region.height() <= kMinFitRegion) return;
  float zx = (region.width() - kFitMargin) / static_cast<float>(page.width);
  float zy = (region.height() - kFitMargin) / static_cast<float>(page.height);
  app.zoom = std::clamp(std::min(zx, zy), kMinFitZoom, kMaxFitZoom);
  app.pan = {};
  app.fit_requested = false;
}

PagePicture& page_picture() {
  static PagePicture picture;  // one central panel per program
  return picture;
}

}  // namespace

void release_canvas_picture() { page_picture() = {}; }

void show_canvas(EditorApp& app, const PanelRegion& region) {
  PagePicture& picture = page_picture();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(region.min, region.max, ImGui::GetColorU32(to_imvec(app.palette.canvas)));
  const ComicPage* page = app.current_page_ptr();
  if (!page || !(page->width > 0) || !(page->height > 0) || !std::isfinite(page->width) ||
      !std::isfinite(page->height)) {
    return;
  }
  consume_fit(app, *page, region);

  float density = ImGui::GetIO().DisplayFramebufferScale.x;
  auto dpi = static_cast<std::uint32_t>(
      std::clamp(std::lround(72.0f * app.zoom * density), 1L, static_cast<long>(kMaxPictureDpi)));
  auto it = app.page_revisions.find(page->id);
  std::uint64_t stamp = it == app.page_revisions.end() ? 0 : it->second;
  if (!picture.texture || picture.page != page->id || picture.stamp != stamp || picture.dpi != dpi) {
    auto bitmap = bridge::render_page_picture(*page, dpi, app.fonts);
    picture = {page->id, stamp, dpi, bitmap ? make_gl_texture(*bitmap) : nullptr};
  }
  if (!picture.texture) return;

  ImVec2 size(static_cast<float>(page->width) * app.zoom, static_cast<float>(page->height) * app.zoom);
  ImVec2 centre((region.min.x + region.max.x) * 0.5f + app.pan.x, (region.min.y + region.max.y) * 0.5f + app.pan.y);
  ImVec2 top_left(std::floor(centre.x - size.x * 0.5f), std::floor(centre.y - size.y * 0.5f));
  ImVec2 bottom_right(top_left.x + size.x, top_left.y + size.y);
  draw->PushClipRect(region.min, region.max, true);
  draw->AddRectFilled(ImVec2(top_left.x + 3, top_left.y + 4), ImVec2(bottom_right.x + 3, bottom_right.y + 4),
                      IM_COL32(0, 0, 0, 40), 2.0f);
  draw->AddImage(reinterpret_cast<ImTextureID>(picture.texture->handle()), top_left, bottom_right);
  draw->PopClipRect();
}

}  // namespace vantrel::ui
