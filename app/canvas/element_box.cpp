/*
 * Turns an element's colours, photo and outline into primitives appended to a display list.
 * paint_element_box appends the fill, then the photo, then the outline, and leaves out those that
 * have nothing to show. Fill and outline are plain rectangles with a rounding value while the
 * element is upright, and point lists from rounded_rect_path once it is turned. The photo is a
 * mesh in both cases, with photo_uv_window choosing the part of the texture it shows. No state is
 * kept between calls.
 */
#include "app/canvas/element_box.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_geometry.h"

namespace vantrel {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kArcPoints = 7;
constexpr float kMaxBoxRounding = 250.0f;  // the painter never rounds a corner by more
constexpr float kMinPhotoScale = 0.2f;

// NaN passes through unchanged, since comparisons with it are false; painted_color and
// photo_uv_window therefore test for it first.
float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

Vec2f turn(Vec2f p, Vec2f c, float s, float co) {
  return {c.x + co * (p.x - c.x) - s * (p.y - c.y), c.y + s * (p.x - c.x) + co * (p.y - c.y)};
}

}  // namespace

std::vector<Vec2f> rounded_rect_path(float x0, float y0, float x1, float y1, float r, float angle_degrees) {
  Vec2f c{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f};
  float t = angle_degrees * kDegToRad;
  float s = std::sin(t), co = std::cos(t);
  std::vector<Vec2f> out;
  // Negated so that a NaN radius also takes the four-corner path.
  if (!(r > 0.5f)) {
    for (Vec2f p : {Vec2f{x0, y0}, Vec2f{x1, y0}, Vec2f{x1, y1}, Vec2f{x0, y1}}) out.push_back(turn(p, c, s, co));
    return out;
  }
  // Top right, bottom right, bottom left, top left: the order must match the arcs below, which
  // start at -90 degrees and advance by 90, or the path would cross itself.
  const Vec2f centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  out.reserve(4 * kArcPoints);
  for (int arc = 0; arc < 4; ++arc) {
    float from = -kPi / 2.0f + static_cast<float>(arc) * (kPi / 2.0f);
    for (int i = 0; i < kArcPoints; ++i) {
      float a = from + (kPi / 2.0f) * static_cast<float>(i) / static_cast<float>(kArcPoints - 1);
      Vec2f p{centres[arc].x + r * std::cos(a), centres[arc].y + r * std::sin(a)};
      out.push_back(turn(p, c, s, co));
    }
  }
  return out;
}

Rgba8 painted_color(Rgba8 color, double opacity) {
  // NaN opacity counts as 0. Alpha 255 at opacity 0.5 gives 127.5, stored as 127.
  float o = clampf(std::isnan(opacity) ? 0.0f : static_cast<float>(opacity), 0.0f, 1.0f);
  float a = clampf(static_cast<float>(color.a) * o, 0.0f, 255.0f);
  color.a = static_cast<std::uint8_t>(a);
  return color;
}

PhotoUvWindow photo_uv_window(const ComicElement& e, float w, float h, float zoom, int tex_w, int tex_h) {
  PhotoUvWindow win;
  if (e.imageContentMode.value_or(ImageContentMode::Fill) != ImageContentMode::Fit && tex_w > 0 && tex_h > 0) {
    float fa = w / std::fmax(h, 1.0f);
    float ta = static_cast<float>(tex_w) / static_cast<float>(tex_h);
    // Fill crops the axis on which the photo is relatively longer: a 100 x 100 texture in a 200 x
    // 100 box has ta 1 and fa 2, so the span is {1, 0.5}.
    win.span = ta > fa ? Vec2f{fa / ta, 1.0f} : Vec2f{1.0f, ta / fa};
  }
  float scale = e.imageScale ? std::fmax(static_cast<float>(*e.imageScale), kMinPhotoScale) : 1.0f;
  // Scale 2 turns a span of {1, 0.5} into {0.5, 0.25}; a scale below 1 widens it, up to the whole
  // texture.
  win.span.x = std::fmin(win.span.x / scale, 1.0f);
  win.span.y = std::fmin(win.span.y / scale, 1.0f);
  // A box of zero width gives a zero span here. Falling back to 1 keeps `free` within 0..1, as the
  // clamp of the start needs.
  if (!std::isfinite(win.span.x) || !(win.span.x > 0.0f)) win.span.x = 1.0f;
  if (!std::isfinite(win.span.y) || !(win.span.y > 0.0f)) win.span.y = 1.0f;
  Vec2f free{1.0f - win.span.x, 1.0f - win.span.y};
  float ox = static_cast<float>(e.imageOffsetX.value_or(0.0)), oy = static_cast<float>(e.imageOffsetY.value_or(0.0));
  // Centred, then moved against the offset, so a positive offset shifts the photo right or down.
  // With width 200, span 0.5, zoom 1 and offset 10: 0.25 - 10 / 200 x 0.5 = 0.225.
  float sx = free.x / 2.0f - ox * zoom / std::fmax(w, 1.0f) * win.span.x;
  float sy = free.y / 2.0f - oy * zoom / std::fmax(h, 1.0f) * win.span.y;
  win.start = {std::isnan(sx) ? free.x / 2.0f : clampf(sx, 0.0f, free.x),
               std::isnan(sy) ? free.y / 2.0f : clampf(sy, 0.0f, free.y)};
  return win;
}

void paint_element_box(CanvasDisplayList& out, const ComicElement& e, const ScreenRect& box, float zoom,
                       const TextureHandle& photo) {
  Rgba8 fill_parsed = parse_hex_color(e.fillHex), stroke_parsed = parse_hex_color(e.strokeHex);
  Rgba8 fill = painted_color(fill_parsed, e.opacity), stroke = painted_color(stroke_parsed, e.opacity);
  float w = box.width(), h = box.height();
  float rs = static_cast<float>(e.cornerRadius) * zoom;
  // Whole-number radius for the upright rectangles; the point paths use outline_r, which keeps its
  // fraction but stops at half the shorter side. A scaled radius of 18.75 gives 18 here and 18.75
  // there in a large enough box.
  float box_rounding = std::trunc(std::isnan(rs) ? 0.0f : clampf(rs, 0.0f, kMaxBoxRounding));
  float outline_r = std::fmax(std::fmin(std::fmin(rs, w / 2.0f), h / 2.0f), 0.0f);
  float angle = static_cast<float>(e.rotationDegrees);
  if (!std::isfinite(angle)) angle = 0.0f;
  bool turned = std::fabs(angle) > kTurnThreshold;
  std::vector<Vec2f> outline = rounded_rect_path(box.min.x, box.min.y, box.max.x, box.max.y, outline_r, angle);

  // Tests the parsed alpha, before opacity: at opacity 0 a fill is still appended, with alpha 0.
  if (fill_parsed.a != 0) {
    CanvasPrim p;
    p.role = PaintRole::BoxFill;
    p.color = fill;
    if (turned) {
      p.kind = CanvasPrim::Kind::FillPolygon;
      // Copied, because the outline step below moves the same points out.
      p.points = outline;
    } else {
      p.kind = CanvasPrim::Kind::FillRect;
      p.rect = box;
      p.rounding = box_rounding;
    }
    out.push_back(std::move(p));
  }

  if (photo) {
    PhotoUvWindow win = photo_uv_window(e, w, h, zoom, photo->width(), photo->height());
    CanvasPrim p;
    p.kind = CanvasPrim::Kind::ImageMesh;
    p.role = PaintRole::BoxPhoto;
    p.texture = photo;
    p.color = {255, 255, 255, 255};  // full strength, whatever the opacity
    Vec2f c = box.centre();
    if (outline_r <= 0.5f) {
      p.points = {{box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y}, {box.min.x, box.max.y}};
    } else {
      p.points.push_back(c);
      // Built unturned, so that the uvs can be read off the upright box; the points are turned
      // only afterwards, which makes the photo turn with its box.
      auto ring = rounded_rect_path(box.min.x, box.min.y, box.max.x, box.max.y, outline_r, 0.0f);
      p.points.insert(p.points.end(), ring.begin(), ring.end());
    }
    float dw = std::fmax(w, 1.0f), dh = std::fmax(h, 1.0f);
    p.uvs.reserve(p.points.size());
    for (Vec2f v : p.points)
      p.uvs.push_back({win.start.x + clampf((v.x - box.min.x) / dw, 0.0f, 1.0f) * win.span.x,
                       win.start.y + clampf((v.y - box.min.y) / dh, 0.0f, 1.0f) * win.span.y});
    if (turned) {
      float t = angle * kDegToRad;
      float s = std::sin(t), co = std::cos(t);
      for (Vec2f& v : p.points) v = turn(v, c, s, co);
    }
    out.push_back(std::move(p));
  }

  // fmax turns a NaN width into 0, so the test below skips it along with infinite widths.
  float sw = std::fmax(static_cast<float>(e.strokeWidth) * zoom, 0.0f);
  if (stroke_parsed.a != 0 && sw > 0.0f && std::isfinite(sw)) {
    CanvasPrim p;
    p.role = PaintRole::BoxOutline;
    p.color = stroke;
    p.thickness = sw;
    if (turned) {
      p.kind = CanvasPrim::Kind::StrokePolyline;
      p.points = std::move(outline);
      p.closed = true;
    } else {
      p.kind = CanvasPrim::Kind::StrokeRect;
      p.rect = box;
      p.rounding = box_rounding;
      p.placement = StrokePlacement::Inside;
    }
    out.push_back(std::move(p));
  }
}

}  // namespace vantrel
