/*
 * Checks the list of drawing primitives built for a comic page: their order, clips, geometry and
 * colours. Each test sets up its own PaintFixture, changes the app or page state, and paints again
 * to see the effect. Painting gathers the view, textures and balloon bridges first, then hands
 * them to build_canvas_display_list. The helpers reduce the resulting list to roles, to the
 * primitives of one role, or to the clip in force at each index. Expected positions are mostly
 * worked out from the view's own page and element boxes, so they don't depend on where the page
 * lands on the canvas.
 */
#include "app/canvas/canvas_display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"

namespace vantrel {
namespace {

using Kind = CanvasPrim::Kind;

// One small page on a 900 x 700 canvas at zoom 1, painted with counting fakes.
struct PaintFixture {
  test::AppFixture f;
  test::CanvasServicesFixture s;
  ScreenRect area{{100, 50}, {1000, 750}};
  PaintFixture() {
    // With no fit pending and the zoom at 1, one page point is one screen pixel, so tests can add
    // page offsets straight to page_rect.
    f.app.fit_requested = false;
    f.app.zoom = 1.0f;
    // Off by default so that the role lists hold no guides unless a test turns them on.
    f.app.show_guides = false;
    page().elements.clear();
    page().width = 612;
    page().height = 792;
  }
  ComicPage& page() { return f.app.project.pages[0]; }
  // Appends, so the order of the calls is the stacking order and also the index that tests use in
  // page().elements.
  ComicElement& add(ElementKind kind, CanvasPoint centre) {
    page().elements.push_back(ComicElement::create(kind, centre));
    return page().elements.back();
  }
  CanvasView view() { return *canvas_view_for(f.app, area); }
  // The view, textures and bridges are made anew on every call, so a change to zoom, theme or
  // elements between two paints shows up in the second list.
  CanvasDisplayList paint(std::optional<ScreenRect> marquee = std::nullopt) {
    CanvasView v = view();
    TextureHandle bg = background_texture(f.app, page(), s.services);
    FrameTextures tex = texture_pass(f.app, page(), s.services);
    BridgeMap bridges = balloon_bridges(page());
    CanvasDisplayList list;
    build_canvas_display_list(f.app, {v, tex, bg, bridges, marquee}, list);
    return list;
  }
};

std::vector<PaintRole> roles(const CanvasDisplayList& l) {
  std::vector<PaintRole> out;
  for (const CanvasPrim& p : l) out.push_back(p.role);
  return out;
}

// A copy of a primitive, read through -> (so lists may be temporaries).
struct Held {
  CanvasPrim prim;
  const CanvasPrim* operator->() const { return &prim; }
};

// Keeps list order, so where a shape is painted as a fill and then an outline, even indices are
// fills and odd ones outlines.
std::vector<Held> with_role(const CanvasDisplayList& l, PaintRole r) {
  std::vector<Held> out;
  for (const CanvasPrim& p : l)
    if (p.role == r) out.push_back({p});
  return out;
}

// The clip in force at each primitive, by the nesting of push and pop.
std::vector<std::optional<ScreenRect>> clips(const CanvasDisplayList& l) {
  std::vector<ScreenRect> stack;
  std::vector<std::optional<ScreenRect>> out;
  for (const CanvasPrim& p : l) {
    // The stack changes before the entry is recorded: a push is listed under its own clip, a pop
    // under the clip it returns to. Rectangles are not intersected here, so a nested clip must
    // already be cut to its parent when it is pushed.
    if (p.kind == Kind::PushClip) stack.push_back(p.rect);
    if (p.kind == Kind::PopClip) {
      EXPECT_FALSE(stack.empty());
      // An unmatched pop has failed the test already; the guard keeps it from popping an empty
      // stack as well.
      if (!stack.empty()) stack.pop_back();
    }
    out.push_back(stack.empty() ? std::nullopt : std::optional<ScreenRect>(stack.back()));
  }
  EXPECT_TRUE(stack.empty());
  return out;
}

TEST(CanvasDisplayListTest, AnEmptyPageInOrderAndClips) {
  PaintFixture p;
  CanvasDisplayList l = p.paint();
  using R = PaintRole;
  // The indices used below come from this order: 2 is the shadow, 3 the page, 5 the page clip and
  // 8 the border.
  EXPECT_EQ(roles(l), (std::vector<R>{R::Clip, R::Backdrop, R::PageShadow, R::PageBackground, R::Clip, R::Clip, R::Clip,
                                      R::Clip, R::PageBorder, R::Clip}));
  ScreenRect page = p.view().page_rect();
  EXPECT_EQ(l[3].rect, page);
  EXPECT_EQ(l[3].color, (Rgba8{0xFF, 0xFF, 0xFF, 255}));
  // The shadow is the page moved 4 pixels right and 6 down.
  EXPECT_EQ(l[2].rect.min, (Vec2f{page.min.x + 4, page.min.y + 6}));
  EXPECT_EQ(l[2].color.a, 32);
  EXPECT_EQ(l[8].placement, StrokePlacement::Outside);
  auto c = clips(l);
  EXPECT_EQ(c[1], p.area);
  // The page clip is the page cut by the canvas area (the 792-point page is taller than 700).
  EXPECT_EQ(l[5].rect, (ScreenRect{{page.min.x, 50}, {page.max.x, 750}}));
  // The border is stroked outside the page's edge, so it must be painted under the canvas clip;
  // the page clip would cut it off.
  EXPECT_EQ(c[8], p.area);

  p.f.app.set_theme(true);
  p.page().backgroundHex = "#12345680";  // an alpha in the text is ignored
  l = p.paint();
  // The shadow's alpha depends on the theme: 32 before the switch, 110 after.
  EXPECT_EQ(l[2].color.a, 110);
  EXPECT_EQ(l[3].color, (Rgba8{0x12, 0x34, 0x56, 255}));
}

TEST(CanvasDisplayListTest, ElementsInStackingOrderOnThePageClip) {
  PaintFixture p;
  ComicElement& panel = p.add(ElementKind::Panel, {200, 200});
  // The bytes are no real picture; having data at all is enough for the panel to be painted with a
  // photo.
  panel.set_image(ImageData(std::vector<std::uint8_t>(8, 1)));
  p.add(ElementKind::Balloon, {300, 300});
  p.add(ElementKind::Panel, {200, 600});  // empty: hint text
  CanvasDisplayList l = p.paint();
  auto c = clips(l);
  std::vector<PaintRole> element_roles;
  for (std::size_t i = 0; i < l.size(); ++i) {
    PaintRole r = l[i].role;
    // Clips, page parts and borders are filtered out, leaving only what the elements paint.
    if (r == PaintRole::BoxFill || r == PaintRole::BoxPhoto || r == PaintRole::BoxOutline || r == PaintRole::Picture ||
        r == PaintRole::EmptyPanelHint) {
      element_roles.push_back(r);
      ASSERT_TRUE(c[i]);
      EXPECT_EQ(*c[i], (ScreenRect{{p.view().page_rect().min.x, 50}, {p.view().page_rect().max.x, 750}}));
    }
  }
  using R = PaintRole;
  // Reading in threes and ones: the photo panel gives fill, photo and outline, the balloon a
  // single picture, and the empty panel fill, outline and hint.
  EXPECT_EQ(element_roles, (std::vector<R>{R::BoxFill, R::BoxPhoto, R::BoxOutline, R::Picture, R::BoxFill,
                                           R::BoxOutline, R::EmptyPanelHint}));
  auto picture = with_role(l, R::Picture)[0];
  ScreenRect box = p.view().element_screen_box(p.page().elements[1]);
  // A picture reaches past its element's box, by 180 pixels on each side at zoom 1.
  EXPECT_EQ(picture->rect, (ScreenRect{{box.min.x - 180, box.min.y - 180}, {box.max.x + 180, box.max.y + 180}}));
  EXPECT_EQ(picture->color, (Rgba8{255, 255, 255, 255}));
  auto hint = with_role(l, R::EmptyPanelHint)[0];
  EXPECT_EQ(hint->text, "Drop or Double-Click Photo");
  EXPECT_FLOAT_EQ(hint->font_size, 11.5f);
  EXPECT_EQ(hint->color, (Rgba8{0x6E, 0x78, 0x87, 255}));
  EXPECT_EQ(hint->p0, p.view().element_screen_box(p.page().elements[2]).centre());

  // In Chinese, at a small zoom, the hint keeps its least size.
  p.f.app.chinese = true;
  p.f.app.zoom = 0.5f;
  hint = with_role(p.paint(), R::EmptyPanelHint)[0];
  EXPECT_EQ(hint->text, "拖入或双击导入照片");
  // Half of 11.5 would be 5.75, so the size is held at 9.
  EXPECT_FLOAT_EQ(hint->font_size, 9.0f);
}

TEST(CanvasDisplayListTest, PicturesThatFailDrawNothingAndTheEditedOneIsDimmed) {
  PaintFixture p;
  ComicElement& balloon = p.add(ElementKind::Balloon, {300, 300});
  // The renderer's list of failures and the inline edit state both name the element by this id.
  ElementId id = balloon.id;
  ComicElement& patterned = p.add(ElementKind::Panel, {200, 600});
  // A fill pattern moves the panel from box primitives to a rendered picture.
  patterned.fillPattern = FillPattern::Halftone;
  p.s.renderer.failing.insert(id);
  CanvasDisplayList l = p.paint();
  // The failed balloon has no box in its place; the patterned panel is its picture plus the hint.
  EXPECT_EQ(with_role(l, PaintRole::Picture).size(), 1u);
  // Covers both elements: the failed balloon gets no plain box as a substitute, and the patterned
  // panel paints none beside its picture.
  EXPECT_TRUE(with_role(l, PaintRole::BoxFill).empty());
  EXPECT_EQ(with_role(l, PaintRole::EmptyPanelHint).size(), 1u);

  p.s.renderer.failing.clear();
  p.page().elements[0].text = "Edited";
  p.f.app.inline_edit = id;
  l = p.paint();
  auto pictures = with_role(l, PaintRole::Picture);
  ASSERT_EQ(pictures.size(), 2u);
  // Only the element being edited is tinted grey and made mostly transparent; the other picture
  // keeps full white.
  EXPECT_EQ(pictures[0]->color, (Rgba8{152, 152, 152, 80}));
  EXPECT_EQ(pictures[1]->color, (Rgba8{255, 255, 255, 255}));
}

TEST(CanvasDisplayListTest, BridgesComeJustBeforeTheirBalloon) {
  PaintFixture p;
  // Lies lowest and is painted as a box, so the first picture in the list belongs to a balloon.
  p.add(ElementKind::Panel, {300, 400});
  ComicElement& a = p.add(ElementKind::Balloon, {150, 150});
  ComicElement& b = p.add(ElementKind::Balloon, {400, 300});
  a.artwork->nextBalloonId = b.id;
  p.page().elements[1].strokeWidth = 0;
  CanvasDisplayList l = p.paint();
  auto rs = roles(l);
  auto first_picture = std::find(rs.begin(), rs.end(), PaintRole::Picture);
  ASSERT_NE(first_picture, rs.end());
  // Makes sure that two entries exist before the picture, since the next lines step back from it.
  ASSERT_GE(first_picture - rs.begin(), 2);
  EXPECT_EQ(*(first_picture - 2), PaintRole::BridgeUnderlay);
  EXPECT_EQ(*(first_picture - 1), PaintRole::BridgeBand);
  const CanvasPrim& under = *(l.begin() + (first_picture - rs.begin()) - 2);
  EXPECT_GE(under.thickness, 2.0f);  // drawn even with a stroke width of 0
  EXPECT_EQ(under.color.a, 255);
  // The bridge starts at the centre of the first balloon, page point (150, 150).
  EXPECT_EQ(under.p0, p.view().page_to_screen(150, 150));
}

TEST(CanvasDisplayListTest, GridLinesNeverFallOnAPageEdge) {
  // Zoom 1 on 612 x 792: 25 vertical lines (24..600) and 32 horizontal (24..768).
  auto xs = grid_line_positions(0, 612, 1.0f, -1e9f, 1e9f);
  auto ys = grid_line_positions(0, 792, 1.0f, -1e9f, 1e9f);
  ASSERT_EQ(xs.size(), 25u);
  ASSERT_EQ(ys.size(), 32u);
  EXPECT_FLOAT_EQ(xs.front(), 24);
  EXPECT_FLOAT_EQ(xs.back(), 600);
  EXPECT_FLOAT_EQ(ys.back(), 768);
  // Zooms where adding up the step in floats would reach the bottom edge.
  for (float z : {0.803f, 0.35f, 0.9f, 1.2f, 0.25f, 2.5f}) {
    auto lines = grid_line_positions(13.7f, 792, z, -1e9f, 1e9f);
    EXPECT_EQ(lines.size(), 32u) << z;
    // The last line must stop clear of the edge, not merely differ from it by rounding. At zoom
    // 0.25 a step is 6 pixels: the last line is at 205.7 and the edge at 211.7.
    EXPECT_LT(lines.back(), 13.7f + 792 * z - 1.0f) << z;
  }
  // On a length of 24 the first line would be the edge itself; one point more leaves room for it.
  EXPECT_TRUE(grid_line_positions(0, 24, 1, -1e9f, 1e9f).empty());
  EXPECT_EQ(grid_line_positions(0, 25, 1, -1e9f, 1e9f).size(), 1u);
  // Only the visible lines are made, and an absurd zoom makes none.
  EXPECT_EQ(grid_line_positions(0, 792, 1, 100, 200).size(), 4u);
  // The page is 100 pixels long here and would hold over 41,000 lines, 0.0024 pixels apart.
  EXPECT_TRUE(grid_line_positions(0, 1e6, 1e-4f, 0, 4000).empty());
  EXPECT_TRUE(grid_line_positions(0, 612, std::numeric_limits<float>::quiet_NaN(), 0, 4000).empty());

  PaintFixture p;
  // Large enough to show the whole page, so no line is culled and the count is 25 + 32 = 57,
  // vertical lines first.
  p.area = {{0, 0}, {2000, 2000}};
  p.f.app.show_grid = true;
  CanvasDisplayList l = p.paint();
  auto grid = with_role(l, PaintRole::Grid);
  ASSERT_EQ(grid.size(), 57u);
  EXPECT_EQ(grid[0]->color, (Rgba8{0x15, 0x5B, 0xD0, 32}));
  ScreenRect page = p.view().page_rect();
  EXPECT_EQ(grid[0]->p0, (Vec2f{page.min.x + 24, page.min.y}));
  EXPECT_EQ(grid[0]->p1, (Vec2f{page.min.x + 24, page.max.y}));
}

TEST(CanvasDisplayListTest, GuidesAndSnapLines) {
  PaintFixture p;
  p.f.app.show_guides = true;
  ScreenRect page = p.view().page_rect();
  auto guides = with_role(p.paint(), PaintRole::Guides);
  ASSERT_EQ(guides.size(), 1u);
  // The page here has a safe area inset of 18 points, applied on all four sides.
  EXPECT_EQ(guides[0]->rect, (ScreenRect{{page.min.x + 18, page.min.y + 18}, {page.max.x - 18, page.max.y - 18}}));
  EXPECT_EQ(guides[0]->placement, StrokePlacement::Inside);
  EXPECT_EQ(guides[0]->color.a, 85);
  p.page().safeAreaInset = 0;
  EXPECT_EQ(with_role(p.paint(), PaintRole::Guides)[0]->rect, page);
  // 1000 from both sides of a 612-point width would turn the rectangle inside out.
  p.page().safeAreaInset = 1000;  // nothing left inside
  EXPECT_TRUE(with_role(p.paint(), PaintRole::Guides).empty());

  p.f.app.guide_xs = {306, std::numeric_limits<double>::quiet_NaN()};
  p.f.app.guide_ys = {18};
  auto snaps = with_role(p.paint(), PaintRole::SnapLine);
  // The NaN position is dropped, leaving the vertical line at 306 and then the horizontal one at
  // 18.
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0]->p0, (Vec2f{page.min.x + 306, page.min.y}));
  EXPECT_EQ(snaps[1]->p1, (Vec2f{page.max.x, page.min.y + 18}));
  EXPECT_EQ(snaps[0]->color.a, 255);
}

TEST(CanvasDisplayListTest, SelectionOutlinesAndHandles) {
  PaintFixture p;
  ComicElement& balloon = p.add(ElementKind::Balloon, {200, 200});
  ComicElement& panel = p.add(ElementKind::Panel, {300, 500});
  ComicElement& locked = p.add(ElementKind::Caption, {400, 100});
  locked.isLocked = true;
  ElementId b = balloon.id, pn = panel.id, lk = locked.id;
  // Four ids: the primary, two others and one that matches no element.
  p.f.app.selected_ids = {b, pn, lk, Uuid::random_v4()};
  p.f.app.selected = b;
  CanvasDisplayList l = p.paint();
  auto multi = with_role(l, PaintRole::MultiOutline);
  ASSERT_EQ(multi.size(), 2u);  // the primary and the unknown id are skipped
  for (const Held& m : multi) {
    EXPECT_EQ(m->placement, StrokePlacement::Outside);
    EXPECT_FLOAT_EQ(m->thickness, 1.5f);
  }
  auto primary = with_role(l, PaintRole::PrimaryOutline);
  ASSERT_EQ(primary.size(), 1u);
  ScreenRect box = p.view().element_screen_box(p.page().elements[0]);
  // The outline stands 1.5 pixels clear of the box on every side.
  EXPECT_EQ(primary[0]->rect, (ScreenRect{{box.min.x - 1.5f, box.min.y - 1.5f}, {box.max.x + 1.5f, box.max.y + 1.5f}}));
  EXPECT_FLOAT_EQ(primary[0]->thickness, 1.8f);
  auto handles = with_role(l, PaintRole::ResizeHandle);
  ASSERT_EQ(handles.size(), 16u);  // fill and outline of eight
  // The first handle is an 8-pixel square centred on the top left corner.
  EXPECT_EQ(handles[0]->rect, (ScreenRect{{box.min.x - 4, box.min.y - 4}, {box.min.x + 4, box.min.y + 4}}));
  EXPECT_EQ(handles[1]->color, (Rgba8{0x15, 0x5B, 0xD0, 255}));
  auto tails = with_role(l, PaintRole::TailHandle);
  // Fill and outline of a single dot.
  ASSERT_EQ(tails.size(), 2u);
  EXPECT_EQ(tails[0]->color, (Rgba8{0x22, 0xC5, 0x5E, 255}));
  EXPECT_FLOAT_EQ(tails[0]->radius, 6.5f);
  // Everything of the selection is on the overlay (canvas) clip, after the border.
  auto rs = roles(l);
  // A missing border would also fail here, because find would then return the end of the list.
  EXPECT_LT(std::find(rs.begin(), rs.end(), PaintRole::PageBorder), std::find(rs.begin(), rs.end(), PaintRole::MultiOutline));

  // A locked primary shows only its weak-text outline.
  p.f.app.selected = lk;
  l = p.paint();
  primary = with_role(l, PaintRole::PrimaryOutline);
  ASSERT_EQ(primary.size(), 1u);
  EXPECT_EQ(primary[0]->color, (Rgba8{0x59, 0x63, 0x6E, 255}));
  // Handles would offer a resize that a locked element does not allow.
  EXPECT_TRUE(with_role(l, PaintRole::ResizeHandle).empty());

  // A panel shows corner dots only while corner editing is on; a balloon with a photo no tail dots.
  p.f.app.selected = pn;
  EXPECT_TRUE(with_role(p.paint(), PaintRole::CornerHandle).empty());
  p.f.app.edit_corners = true;
  auto corners = with_role(p.paint(), PaintRole::CornerHandle);
  // Fill and outline for each of the four corners.
  ASSERT_EQ(corners.size(), 8u);
  EXPECT_EQ(corners[0]->color, (Rgba8{0xF9, 0x73, 0x16, 255}));
  p.page().elements[0].imageData = ImageData(std::vector<std::uint8_t>(4, 1));
  p.f.app.selected = b;
  EXPECT_TRUE(with_role(p.paint(), PaintRole::TailHandle).empty());
}

TEST(CanvasDisplayListTest, TurnedOutlinesArePolylines) {
  PaintFixture p;
  ComicElement& e = p.add(ElementKind::Panel, {300, 300});
  // The two angles bracket the threshold: at 0.01 degrees the outline still counts as upright and
  // stays a rectangle, at 0.02 it becomes a closed line through the four turned corners.
  e.rotationDegrees = 0.01;
  p.f.app.selected = e.id;
  p.f.app.selected_ids = {e.id};
  EXPECT_EQ(with_role(p.paint(), PaintRole::PrimaryOutline)[0]->kind, Kind::StrokeRect);
  p.page().elements[0].rotationDegrees = 0.02;
  auto outline = with_role(p.paint(), PaintRole::PrimaryOutline)[0];
  EXPECT_EQ(outline->kind, Kind::StrokePolyline);
  EXPECT_EQ(outline->points.size(), 4u);
  EXPECT_TRUE(outline->closed);
}

TEST(CanvasDisplayListTest, Marquee) {
  PaintFixture p;
  // Given as a drag up and to the left, so the first corner is the bottom right one; the painted
  // rectangle must have its corners sorted.
  auto m = with_role(p.paint(ScreenRect{{300, 400}, {200, 250}}), PaintRole::Marquee);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0]->rect, (ScreenRect{{200, 250}, {300, 400}}));
  EXPECT_EQ(m[0]->color.a, 35);
  EXPECT_FLOAT_EQ(m[0]->rounding, 2.0f);
  EXPECT_EQ(m[1]->placement, StrokePlacement::Inside);
  EXPECT_FLOAT_EQ(m[1]->thickness, 1.2f);
}

TEST(CanvasDisplayListTest, BrokenValuesDrawSomethingOrNothing) {
  PaintFixture p;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ComicElement& a = p.add(ElementKind::Panel, {100, 100});
  // Each element breaks in its own way: a NaN position here, then a size far beyond the range of
  // float, NaN and huge style values, and a size of zero.
  a.frame.origin.x = nan;
  ComicElement& b = p.add(ElementKind::Balloon, {100, 100});
  b.frame.size = {1e300, 1e300};
  ComicElement& c = p.add(ElementKind::Panel, {100, 100});
  c.rotationDegrees = nan;
  c.cornerRadius = nan;
  c.strokeWidth = 1e30;
  c.opacity = nan;
  ComicElement& d = p.add(ElementKind::Panel, {100, 100});
  d.frame.size = {0, 0};
  // Selecting the element with the NaN rotation sends the bad values through the outline and
  // handle code as well.
  p.f.app.selected = c.id;
  p.f.app.show_grid = true;
  CanvasDisplayList l = p.paint();
  for (const CanvasPrim& prim : l) {
    for (Vec2f v : {prim.rect.min, prim.rect.max, prim.p0, prim.p1, prim.p2}) {
      // One non-finite coordinate anywhere fails the test, whichever field the primitive's kind
      // really uses.
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    for (Vec2f v : prim.points) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
  EXPECT_TRUE(p.s.take().renders <= 1);  // the huge balloon asks for no raster
}

}  // namespace
}  // namespace vantrel
