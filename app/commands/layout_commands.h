// Applying a template's layout to the current page while keeping its photos
// and overlays (the Template Chooser's "Apply").
#pragma once

#include <cstdint>

#include "app/state/editor_app.h"

namespace vantrel {

// Copies of the page's panels that hold image bytes, in page order.
std::vector<ComicElement> collect_photo_panels(const std::vector<ComicElement>& elements);
// Copies of the page's elements that are not panels, in page order.
std::vector<ComicElement> collect_overlay_elements(const std::vector<ComicElement>& elements);

// The new page for template `layout` built around the old page's photos and overlays;
// `kept` receives the number of photos carried over.
ComicPage layout_keeping_photos(const ComicPage& old_page, ComicPage fresh, std::size_t& kept);

// The whole command: undo step, new page, selection and caches cleared, status.
void apply_layout_keeping_photos(EditorApp& app, std::uint8_t template_id);

}  // namespace vantrel
