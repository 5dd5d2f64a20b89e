/*
 * Builds an element from a library entry, appends it to the current page and selects it; the undo
 * copy is taken first so that it holds the project without the new element.
 */
#include "app/commands/asset_insert.h"

namespace vantrel {

namespace {
constexpr CanvasSize kBalloonAssetSize{220, 130};
constexpr CanvasSize kDividerSize{420, 22};
constexpr CanvasSize kBadgeSize{76, 76};
}  // namespace

void insert_asset(EditorApp& app, const AssetEntry& entry) {
  app.push_undo(app.project.clone());
  if (ComicPage* page = app.current_page_ptr()) {
    CanvasPoint centre{page->width / 2.0, page->height / 2.0};
    ComicElement e = ComicElement::create(entry.balloon ? ElementKind::Balloon : ElementKind::Sticker, centre);
    e.assetIdentifier = entry.id;
    e.imageData = ImageData(entry.svg.data(), entry.svg.size());
    // The size changes after centring, so the origin stays where the factory put it.
    if (entry.balloon) {
      e.text = app.chinese ? "你好！" : "HELLO!";
      e.frame.size = kBalloonAssetSize;
      e.balloonTails = std::vector<ComicBalloonTail>{};
    } else if (entry.id.find("divider") != std::string::npos) {
      e.frame.size = kDividerSize;
    } else if (entry.id.find("badge") != std::string::npos) {
      e.frame.size = kBadgeSize;
    }
    // Saved first, because e is moved into the page on the next line.
    ElementId id = e.id;
    page->elements.push_back(std::move(e));
    app.select_element(id);
    app.mark_changed();
    app.set_status(std::string(app.chinese ? "已插入" : "Inserted") + ": " + entry.name);
  }
  app.assets_open = false;
}

}  // namespace vantrel
