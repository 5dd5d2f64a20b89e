// The canvas's painting as plain data: the display list of one frame, built from
// EditorApp and the frame's textures, then replayed into the toolkit's painter by a
// thin layer. Tests read it to see what is drawn, in which order and with which clip.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/canvas/canvas_textures.h"
#include "app/canvas/canvas_view.h"
#include "model/color.h"
#include "render/geometry/balloon_bridges.h"

namespace vantrel {

// Where a stroke lies against the edge of its rectangle or circle.
enum class StrokePlacement : std::uint8_t { Centred, Inside, Outside };

// What a primitive shows, for tests and for reading the list.
enum class PaintRole : std::uint8_t {
  Clip,
  Backdrop,
  PageShadow,
  PageBackground,
  BridgeUnderlay,
  BridgeBand,
  Picture,
  BoxFill,
  BoxPhoto,
  BoxOutline,
  EmptyPanelHint,
  Guides,
  Grid,
  SnapLine,
  PageBorder,
  MultiOutline,
  PrimaryOutline,
  ResizeHandle,
  TailHandle,
  CornerHandle,
  Marquee,
  DropOverlay,  // appended by the dropped-files step (app/canvas/dropped_files.h)
};

struct CanvasPrim {
  enum class Kind : std::uint8_t {
    PushClip,        // rect: the clip, intersected with nothing else
    PopClip,
    FillRect,        // rect, rounding, color
    StrokeRect,      // rect, rounding, thickness, placement, color
    FillPolygon,     // points (convex, clockwise), color
    StrokePolyline,  // points, closed, thickness (centred), color
    Line,            // p0 -> p1, thickness (centred), color
    Bezier,          // quadratic p0, p1 (control), p2, thickness, color
    FillCircle,      // p0 centre, radius, color
    StrokeCircle,    // p0 centre, radius, thickness (centred), color
    Image,           // texture over rect with uv window uv0..uv1, tint
    ImageMesh,       // texture: points with uvs; a quad (4 points) or a fan (centre first, then the ring)
    Text,            // text centred on p0, font_size, color
  };
  Kind kind = Kind::PushClip;
  PaintRole role = PaintRole::Clip;
  ScreenRect rect;
  Vec2f p0, p1, p2;
  float rounding = 0.0f, thickness = 0.0f, radius = 0.0f, font_size = 0.0f;
  StrokePlacement placement = StrokePlacement::Centred;
  bool closed = false;
  Rgba8 color;  // straight alpha; the tint of textured primitives
  std::vector<Vec2f> points;
  std::vector<Vec2f> uvs;
  Vec2f uv0{0, 0}, uv1{1, 1};
  TextureHandle texture;  // textures are premultiplied
  std::string text;
};

using CanvasDisplayList = std::vector<CanvasPrim>;

// What the painting reads besides EditorApp.
struct CanvasPaintInput {
  const CanvasView& view;
  const FrameTextures& textures;      // by element index of the current page
  TextureHandle background;           // the page's background texture, if it takes one
  const BridgeMap& bridges;           // balloon_bridges of the current page
  std::optional<ScreenRect> marquee;  // the marquee's span while one is dragged
};

// Appends the frame's primitives: backdrop, shadow, background, elements with bridges,
// pictures, boxes and hints, guides, grid, snap lines, border, selection, marquee.
void build_canvas_display_list(const EditorApp& app, const CanvasPaintInput& in, CanvasDisplayList& out);

// ---- Pieces, exposed for tests
inline constexpr float kGridStep = 24.0f;  // page points between grid lines
// Our own bound: more visible grid lines than this on one axis (an absurd zoom) draw none.
inline constexpr std::size_t kMaxGridLines = 4096;
// The screen positions of the grid lines along one axis: k x 24 page points from the
// origin for every k >= 1 with k x 24 < side, limited to those within [lo, hi].
std::vector<float> grid_line_positions(float origin, double side, float zoom, float lo, float hi);

}  // namespace vantrel
