#include "app/canvas/canvas_display_list.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_geometry.h"
#include "app/canvas/element_box.h"

namespace vantrel {

namespace {

// ---- Fixed paint values
constexpr Vec2f kShadowOffset{4.0f, 6.0f};
constexpr float kShadowRounding = 2.0f;
constexpr std::uint8_t kShadowAlphaLight = 32, kShadowAlphaDark = 110;
constexpr float kMinUnderlayWidth = 2.0f, kMinBandWidth = 1.0f;
constexpr std::uint8_t kEditTintRgb = 152, kEditTintAlpha = 80;
constexpr float kHintSizeRate = 11.5f, kMinHintSize = 9.0f;
constexpr Rgba8 kHintColor{0x6E, 0x78, 0x87, 255};
constexpr double kDefaultSafeInset = 18.0;
constexpr std::uint8_t kGuideAlpha = 85, kGridAlpha = 32, kMarqueeFillAlpha = 35;
constexpr float kMultiOutline = 1.5f, kMultiGrow = 1.0f;
constexpr float kPrimaryOutline = 1.8f, kPrimaryGrow = 1.5f;
constexpr float kHandleHalf = 4.0f, kHandleRounding = 2.0f, kHandleOutline = 1.5f;
constexpr float kDotRadius = 6.5f, kDotOutline = 1.5f;
constexpr Rgba8 kTailDot{0x22, 0xC5, 0x5E, 255};
constexpr Rgba8 kCornerDot{0xF9, 0x73, 0x16, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr float kMarqueeOutline = 1.2f, kMarqueeRounding = 2.0f;
// Our own bound: boxes beyond this many screen points from the origin are not drawn,
// so absurd frames never reach the painter.
constexpr float kMaxScreenCoord = 1.0e7f;

Rgba8 rgba(PaletteColor c, std::uint8_t a = 255) { return {c.r, c.g, c.b, a}; }
Rgba8 opaque(Rgba8 c) {
  c.a = 255;
  return c;
}

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < kMaxScreenCoord; }
bool sane(Vec2f p) { return sane(p.x) && sane(p.y); }
bool sane(const ScreenRect& r) { return sane(r.min) && sane(r.max); }

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  ScreenRect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
               {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
  r.max.x = std::max(r.max.x, r.min.x);
  r.max.y = std::max(r.max.y, r.min.y);
  return r;
}

ScreenRect grow(const ScreenRect& r, float d) { return {{r.min.x - d, r.min.y - d}, {r.max.x + d, r.max.y + d}}; }

// Small builders over one list.
struct Painter {
  CanvasDisplayList& out;

  CanvasPrim& add(CanvasPrim::Kind kind, PaintRole role, Rgba8 color) {
    CanvasPrim& p = out.emplace_back();
    p.kind = kind;
    p.role = role;
    p.color = color;
    return p;
  }
  void push_clip(const ScreenRect& r) { add(CanvasPrim::Kind::PushClip, PaintRole::Clip, {}).rect = r; }
  void pop_clip() { add(CanvasPrim::Kind::PopClip, PaintRole::Clip, {}); }
  void fill_rect(PaintRole role, const ScreenRect& r, Rgba8 c, float rounding = 0.0f) {
    CanvasPrim& p = add(CanvasPrim::Kind::FillRect, role, c);
    p.rect = r;
    p.rounding = rounding;
  }
  void stroke_rect(PaintRole role, const ScreenRect& r, Rgba8 c, float thickness, StrokePlacement at,
                   float rounding = 0.0f) {
    CanvasPrim& p = add(CanvasPrim::Kind::StrokeRect, role, c);
    p.rect = r;
    p.thickness = thickness;
    p.placement = at;
    p.rounding = rounding;
  }
  void line(PaintRole role, Vec2f a, Vec2f b, Rgba8 c, float thickness) {
    CanvasPrim& p = add(CanvasPrim::Kind::Line, role, c);
    p.p0 = a;
    p.p1 = b;
    p.thickness = thickness;
  }
  void polyline(PaintRole role, std::vector<Vec2f> pts, Rgba8 c, float thickness) {
    CanvasPrim& p = add(CanvasPrim::Kind::StrokePolyline, role, c);
    p.points = std::move(pts);
    p.closed = true;
    p.thickness = thickness;
  }
  void dot(PaintRole role, Vec2f centre, Rgba8 fill) {
    CanvasPrim& f = add(CanvasPrim::Kind::FillCircle, role, fill);
    f.p0 = centre;
    f.radius = kDotRadius;
    CanvasPrim& s = add(CanvasPrim::Kind::StrokeCircle, role, kWhite);
    s.p0 = centre;
    s.radius = kDotRadius;
    s.thickness = kDotOutline;
  }
  void image(PaintRole role, const TextureHandle& tex, const ScreenRect& r, Rgba8 tint) {
    CanvasPrim& p = add(CanvasPrim::Kind::Image, role, tint);
    p.texture = tex;
    p.rect = r;
  }
};

void paint_bridges(Painter& pt, const CanvasView& view, const std::vector<BalloonBridge>& bridges) {
  for (const BalloonBridge& b : bridges) {
    Vec2f s = view.page_to_screen(b.start.x, b.start.y), c = view.page_to_screen(b.control.x, b.control.y),
          e = view.page_to_screen(b.end.x, b.end.y);
    if (!sane(s) || !sane(c) || !sane(e)) continue;
    float under = std::fmax(static_cast<float>(b.width + 2.0 * b.stroke_width) * view.zoom, kMinUnderlayWidth);
    float band = std::fmax(static_cast<float>(b.width) * view.zoom, kMinBandWidth);
    if (!sane(under) || !sane(band)) continue;
    for (int layer = 0; layer < 2; ++layer) {
      CanvasPrim& p = pt.add(CanvasPrim::Kind::Bezier, layer == 0 ? PaintRole::BridgeUnderlay : PaintRole::BridgeBand,
                             opaque(parse_hex_color(layer == 0 ? b.stroke_hex : b.fill_hex)));
      p.p0 = s;
      p.p1 = c;
      p.p2 = e;
      p.thickness = layer == 0 ? under : band;
    }
  }
}

bool is_picture_kind(ElementKind k) {
  return k == ElementKind::Balloon || k == ElementKind::Caption || k == ElementKind::Lettering;
}

void paint_element(Painter& pt, const EditorApp& app, const CanvasPaintInput& in, std::size_t index) {
  const ComicElement& e = app.current_page_ptr()->elements[index];
  const CanvasView& view = in.view;
  ScreenRect box = view.element_screen_box(e);
  if (!sane(box)) return;
  const TextureHandle& picture = index < in.textures.pictures.size() ? in.textures.pictures[index] : nullptr;
  if (picture) {
    float m = kPictureMargin * view.zoom;
    Rgba8 tint = kWhite;
    if (is_picture_kind(e.kind) && app.inline_edit == e.id) tint = {kEditTintRgb, kEditTintRgb, kEditTintRgb, kEditTintAlpha};
    pt.image(PaintRole::Picture, picture, grow(box, m), tint);
  } else if (!is_picture_kind(e.kind)) {
    const TextureHandle& photo = index < in.textures.photos.size() ? in.textures.photos[index] : nullptr;
    paint_element_box(pt.out, e, box, view.zoom, photo);
  }
  if (e.kind == ElementKind::Panel && !(e.imageData && !e.imageData->empty())) {
    CanvasPrim& p = pt.add(CanvasPrim::Kind::Text, PaintRole::EmptyPanelHint, kHintColor);
    p.p0 = box.centre();
    p.font_size = std::fmax(kHintSizeRate * view.zoom, kMinHintSize);
    p.text = app.chinese ? "拖入或双击导入照片" : "Drop or Double-Click Photo";
  }
}

void paint_guides_and_grid(Painter& pt, const EditorApp& app, const ComicPage& page, const CanvasView& view,
                           const ScreenRect& clip) {
  const ScreenRect pr = view.page_rect();
  const Rgba8 accent = rgba(app.palette.accent);
  if (app.show_guides) {
    float m = static_cast<float>(page.safeAreaInset.value_or(kDefaultSafeInset)) * view.zoom;
    ScreenRect g = grow(pr, -m);
    if (sane(g) && g.min.x <= g.max.x && g.min.y <= g.max.y)
      pt.stroke_rect(PaintRole::Guides, g, rgba(app.palette.accent, kGuideAlpha), 1.0f, StrokePlacement::Inside);
  }
  if (app.show_grid) {
    Rgba8 c = rgba(app.palette.accent, kGridAlpha);
    auto xs = grid_line_positions(view.origin.x, page.width, view.zoom, clip.min.x, clip.max.x);
    auto ys = grid_line_positions(view.origin.y, page.height, view.zoom, clip.min.y, clip.max.y);
    for (float x : xs) pt.line(PaintRole::Grid, {x, pr.min.y}, {x, pr.max.y}, c, 1.0f);
    for (float y : ys) pt.line(PaintRole::Grid, {pr.min.x, y}, {pr.max.x, y}, c, 1.0f);
  }
  for (double gx : app.guide_xs) {
    float x = view.page_to_screen(gx, 0).x;
    if (sane(x)) pt.line(PaintRole::SnapLine, {x, pr.min.y}, {x, pr.max.y}, accent, 1.0f);
  }
  for (double gy : app.guide_ys) {
    float y = view.page_to_screen(0, gy).y;
    if (sane(y)) pt.line(PaintRole::SnapLine, {pr.min.x, y}, {pr.max.x, y}, accent, 1.0f);
  }
}

void paint_outline(Painter& pt, const ComicElement& e, const ScreenRect& box, Rgba8 color, PaintRole role,
                   float width, float grow_by) {
  float angle = static_cast<float>(e.rotationDegrees);
  if (!std::isfinite(angle) || std::fabs(angle) <= kTurnThreshold) {
    pt.stroke_rect(role, grow(box, grow_by), color, width, StrokePlacement::Outside);
    return;
  }
  float t = angle * kDegToRad;
  auto pts = rotate_points(box_corners(box), box.centre(), std::sin(t), std::cos(t));
  pt.polyline(role, {pts.begin(), pts.end()}, color, width);
}

const ComicElement* find_element(const ComicPage& page, const ElementId& id) {
  for (const ComicElement& e : page.elements)
    if (e.id == id) return &e;
  return nullptr;
}

void paint_selection(Painter& pt, const EditorApp& app, const ComicPage& page, const CanvasView& view) {
  const Rgba8 accent = rgba(app.palette.accent), weak = rgba(app.palette.weak_text);
  for (const ElementId& id : app.selected_ids) {
    if (app.selected == id) continue;
    const ComicElement* e = find_element(page, id);
    if (!e) continue;
    ScreenRect box = view.element_screen_box(*e);
    if (sane(box))
      paint_outline(pt, *e, box, e->isLocked ? weak : accent, PaintRole::MultiOutline, kMultiOutline, kMultiGrow);
  }
  if (!app.selected) return;
  const ComicElement* e = find_element(page, *app.selected);
  if (!e) return;
  ScreenRect box = view.element_screen_box(*e);
  if (!sane(box)) return;
  paint_outline(pt, *e, box, e->isLocked ? weak : accent, PaintRole::PrimaryOutline, kPrimaryOutline, kPrimaryGrow);
  if (e->isLocked) return;
  float angle = static_cast<float>(e->rotationDegrees);
  if (!std::isfinite(angle)) angle = 0.0f;
  for (const HandlePoint& h : rotated_rect_points(box, angle)) {
    ScreenRect sq{{h.pos.x - kHandleHalf, h.pos.y - kHandleHalf}, {h.pos.x + kHandleHalf, h.pos.y + kHandleHalf}};
    pt.fill_rect(PaintRole::ResizeHandle, sq, kWhite, kHandleRounding);
    pt.stroke_rect(PaintRole::ResizeHandle, sq, accent, kHandleOutline, StrokePlacement::Outside, kHandleRounding);
  }
  if (e->kind == ElementKind::Balloon && !(e->imageData && !e->imageData->empty())) {
    for (const HandlePoint& h : tail_handle_points(*e, view.origin, view.zoom))
      if (sane(h.pos)) pt.dot(PaintRole::TailHandle, h.pos, kTailDot);
  }
  if (app.edit_corners && e->kind == ElementKind::Panel) {
    for (const HandlePoint& h : panel_corner_points(*e, view.origin, view.zoom))
      if (sane(h.pos)) pt.dot(PaintRole::CornerHandle, h.pos, kCornerDot);
  }
}

}  // namespace

std::vector<float> grid_line_positions(float origin, double side, float zoom, float lo, float hi) {
  std::vector<float> out;
  const double step = static_cast<double>(kGridStep) * zoom;
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(side) || !(side > 0.0)) return out;
  // Lines by integer index: k x 24 < side in page points, so none falls on the far edge.
  double last = std::ceil(side / kGridStep) - 1.0;
  double first_visible = std::ceil((static_cast<double>(lo) - origin) / step);
  double last_visible = std::floor((static_cast<double>(hi) - origin) / step);
  double k0 = std::max(1.0, first_visible), k1 = std::min(last, last_visible);
  if (!(k1 >= k0)) return out;
  if (k1 - k0 + 1.0 > static_cast<double>(kMaxGridLines)) return out;
  for (double k = k0; k <= k1; k += 1.0) out.push_back(origin + static_cast<float>(k) * static_cast<float>(step));
  return out;
}

void build_canvas_display_list(const EditorApp& app, const CanvasPaintInput& in, CanvasDisplayList& out) {
  const ComicPage* page = app.current_page_ptr();
  if (!page) return;
  Painter pt{out};
  const CanvasView& view = in.view;
  const ScreenRect pr = view.page_rect();
  const ScreenRect page_clip = intersect(view.area, pr);

  // Canvas clip: backdrop, shadow, background.
  pt.push_clip(view.area);
  pt.fill_rect(PaintRole::Backdrop, view.area, rgba(app.palette.canvas));
  pt.fill_rect(PaintRole::PageShadow, {{pr.min.x + kShadowOffset.x, pr.min.y + kShadowOffset.y},
                                       {pr.max.x + kShadowOffset.x, pr.max.y + kShadowOffset.y}},
               {0, 0, 0, app.palette.dark ? kShadowAlphaDark : kShadowAlphaLight}, kShadowRounding);
  if (page_takes_background_texture(*page)) {
    if (in.background) pt.image(PaintRole::PageBackground, in.background, pr, kWhite);
  } else {
    pt.fill_rect(PaintRole::PageBackground, pr, opaque(parse_hex_color(page->backgroundHex)));
  }
  pt.pop_clip();

  // Page clip: elements, guides, grid, snap lines.
  pt.push_clip(page_clip);
  for (std::size_t i = 0; i < page->elements.size(); ++i) {
    if (auto b = in.bridges.find(page->elements[i].id); b != in.bridges.end()) paint_bridges(pt, view, b->second);
    paint_element(pt, app, in, i);
  }
  paint_guides_and_grid(pt, app, *page, view, page_clip);
  pt.pop_clip();

  // Canvas clip again: the border and everything over it.
  pt.push_clip(view.area);
  pt.stroke_rect(PaintRole::PageBorder, pr, rgba(app.palette.border), 1.0f, StrokePlacement::Outside);
  paint_selection(pt, app, *page, view);
  if (in.marquee) {
    ScreenRect m{{std::min(in.marquee->min.x, in.marquee->max.x), std::min(in.marquee->min.y, in.marquee->max.y)},
                 {std::max(in.marquee->min.x, in.marquee->max.x), std::max(in.marquee->min.y, in.marquee->max.y)}};
    pt.fill_rect(PaintRole::Marquee, m, rgba(app.palette.accent, kMarqueeFillAlpha), kMarqueeRounding);
    pt.stroke_rect(PaintRole::Marquee, m, rgba(app.palette.accent), kMarqueeOutline, StrokePlacement::Inside,
                   kMarqueeRounding);
  }
  pt.pop_clip();
}

}  // namespace vantrel
