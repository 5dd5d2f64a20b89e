/*
 * Rebuilds the current page on a template while carrying over its photos and overlays. Photos go
 * into the template's panels in page order, photos left over keep their own panels, and the old
 * overlays replace the template's. The command around this takes the undo step first, then drops
 * the selection and cached textures that belonged to the old elements.
 */
#include "app/commands/layout_commands.h"

#include "app/commands/page_commands.h"

namespace vantrel {

std::vector<ComicElement> collect_photo_panels(const std::vector<ComicElement>& elements) {
  std::vector<ComicElement> out;
  for (const auto& e : elements)
    if (e.kind == ElementKind::Panel && e.imageData && !e.imageData->empty()) out.push_back(e.clone());
  return out;
}

std::vector<ComicElement> collect_overlay_elements(const std::vector<ComicElement>& elements) {
  std::vector<ComicElement> out;
  for (const auto& e : elements)
    if (e.kind != ElementKind::Panel) out.push_back(e.clone());
  return out;
}

namespace {

// The seventeen image fields a panel takes from a photo panel (not assetIdentifier).
void take_photo(ComicElement& panel, const ComicElement& photo) {
  // Id, frame and the other fields stay the panel's own, so the template decides the geometry and
  // the photo brings only its picture settings.
  panel.imageData = photo.imageData;
  panel.imageStoragePath = photo.imageStoragePath;
  panel.imageContentMode = photo.imageContentMode;
  panel.imageScale = photo.imageScale;
  panel.imageOffsetX = photo.imageOffsetX;
  panel.imageOffsetY = photo.imageOffsetY;
  panel.imageFilter = photo.imageFilter;
  panel.imageFilterIntensity = photo.imageFilterIntensity;
  panel.instantAlphaEnabled = photo.instantAlphaEnabled;
  panel.instantAlphaTolerance = photo.instantAlphaTolerance;
  panel.imageExposure = photo.imageExposure;
  panel.imageContrast = photo.imageContrast;
  panel.imageSaturation = photo.imageSaturation;
  panel.imageWarmth = photo.imageWarmth;
  panel.imageRotationQuarterTurns = photo.imageRotationQuarterTurns;
  panel.imageFlipHorizontal = photo.imageFlipHorizontal;
  panel.imageFlipVertical = photo.imageFlipVertical;
}

}  // namespace

// Three photos and a template with two panels: the first two fill the panels, the third is
// appended as a whole panel with its old frame, and `kept` is 3.
ComicPage layout_keeping_photos(const ComicPage& old_page, ComicPage fresh, std::size_t& kept) {
  std::vector<ComicElement> photos = collect_photo_panels(old_page.elements);
  kept = photos.size();
  std::size_t next = 0;
  for (auto& e : fresh.elements) {
    if (next >= photos.size()) break;
    if (e.kind == ElementKind::Panel) take_photo(e, photos[next++]);
  }
  // `next` carries on from the loop above, so no photo is placed twice.
  for (; next < photos.size(); ++next) fresh.elements.push_back(photos[next]);
  std::vector<ComicElement> overlays = collect_overlay_elements(old_page.elements);
  if (!overlays.empty()) {
    // Runs before the overlays are appended, or it would erase them too. Leftover photo panels
    // survive it because they are panels. Without old overlays the template's own are left in
    // place.
    std::erase_if(fresh.elements, [](const ComicElement& e) { return e.kind != ElementKind::Panel; });
    for (auto& o : overlays) fresh.elements.push_back(std::move(o));
  }
  // Page revisions, thumbnails and backgrounds are keyed by page id, so the rebuilt page stays the
  // same page to them.
  fresh.id = old_page.id;
  return fresh;
}

void apply_layout_keeping_photos(EditorApp& app, std::uint8_t template_id) {
  app.push_undo(app.project.clone());
  ComicPage fresh = bridge::template_page(template_id, app.current_page + 1);
  std::size_t kept = 0;
  if (ComicPage* old_page = app.current_page_ptr()) *old_page = layout_keeping_photos(*old_page, std::move(fresh), kept);
  clear_selection_and_editing(app);
  // Cleared, not pruned: the page keeps its id, so prune_texture_caches would keep the background
  // texture made for the old layout.
  app.photo_textures.clear();
  app.vector_textures.clear();
  app.background_textures.clear();
  app.project.touch();
  app.mark_changed();
  app.fit_requested = true;
  std::string name = bridge::template_name(template_id);
  if (kept > 0) {
    app.set_status(app.chinese ? "已换版式 " + name + "（已保留 " + std::to_string(kept) + " 张照片）"
                               : "Applied " + name + " (kept " + std::to_string(kept) + " photos)");
  } else {
    app.set_status(std::string(app.chinese ? "已应用模板" : "Applied layout") + ": " + name);
  }
}

}  // namespace vantrel
