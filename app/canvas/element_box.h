// Element box painting: panels, images and stickers that need no rendered picture are
// drawn from a filled rounded box, the photo mapped into it and an outline, turned by
// the element's rotation.
#pragma once

#include <vector>

#include "app/canvas/canvas_display_list.h"

namespace vantrel {

// Outline of a rounded rectangle turned by `angle_degrees` about its centre, clockwise
// on screen: 28 points (four quarter arcs of 7 from the right end of the top edge), or
// the four corners when r <= 0.5.
std::vector<Vec2f> rounded_rect_path(float x0, float y0, float x1, float y1, float r, float angle_degrees);

// The colour with its alpha times the opacity (clamped to 0..1), clamped to 0..255 and truncated.
Rgba8 painted_color(Rgba8 color, double opacity);

// The visible part of a photo texture: uv start and span on each axis.
struct PhotoUvWindow {
  Vec2f start;
  Vec2f span{1, 1};
  bool operator==(const PhotoUvWindow&) const = default;
};
PhotoUvWindow photo_uv_window(const ComicElement& element, float box_w, float box_h, float zoom, int tex_w,
                              int tex_h);

// Appends fill, photo and outline of the element painted over `box` (its screen box).
void paint_element_box(CanvasDisplayList& out, const ComicElement& element, const ScreenRect& box, float zoom,
                       const TextureHandle& photo);

}  // namespace vantrel
