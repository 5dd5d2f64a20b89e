#include "render/element_renderer.h"

#include <cmath>
#include <limits>
#include <span>

#include "image/image_adjustments.h"
#include "image/image_decode.h"
#include "image/photo_cache.h"
#include "image/svg_rasterize.h"
#include "model/color.h"
#include "render/geometry/element_geometry.h"
#include "render/geometry/shape_outline.h"
#include "render/paint/canvas.h"
#include "render/paint/fill_shape.h"
#include "render/paint/image_in_frame.h"
#include "render/paint/paint.h"
#include "render/paint/rounded_rect.h"
#include "render/paint/stroke_style.h"
#include "render/text/lettering.h"
#include "render/text/text_block.h"
#include "util/numeric.h"

namespace vantrel {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Shadows: offset in page points (turning with the element) and alpha before opacity.
constexpr float kPanelShadowDx = 5.0f, kPanelShadowDy = 7.0f;
constexpr std::uint8_t kPanelShadowAlpha = 105;
constexpr float kBalloonShadowDx = 3.0f, kBalloonShadowDy = 5.0f;
constexpr std::uint8_t kBalloonShadowAlpha = 75;

// Smallest decode sizes of a panel photo and of a balloon's pasted image.
constexpr std::uint32_t kMinPhotoDecodeSide = 64;
constexpr std::uint32_t kMinBalloonImageSide = 128;

constexpr std::uint8_t kPatternAlpha = 56;
constexpr std::uint8_t kPaperPatternAlpha = 28;
// A limit we chose: a pattern needing more marks than this (an absurd frame) is left out rather
// than tying the renderer up; a full 2400 x 3200 point page needs about 64 000 halftone dots.
constexpr double kMaxPatternMarks = 2.0e6;

constexpr float kBalloonDefaultFontSize = 14.0f;
constexpr float kCaptionDefaultFontSize = 16.0f;
constexpr float kDefaultLineHeight = 1.12f;
constexpr const char* kDarkTextOnLightHex = "#1F2328";

// The element's frame in 32-bit floats, sizes raised to at least 1 (NaN counts as 1).
struct Frame {
  float x = 0, y = 0, w = 1, h = 1, cx = 0, cy = 0;
};

Frame frame_of(const ComicElement& e) {
  Frame f;
  f.x = static_cast<float>(e.frame.origin.x);
  f.y = static_cast<float>(e.frame.origin.y);
  f.w = nmaxf(static_cast<float>(e.frame.size.width), 1.0f);
  f.h = nmaxf(static_cast<float>(e.frame.size.height), 1.0f);
  f.cx = f.x + f.w / 2.0f;
  f.cy = f.y + f.h / 2.0f;
  return f;
}

// The base transform, preceded by the element's rotation about its centre when it has one.
Transform element_transform(const ComicElement& e, const Frame& f, const Transform& base) {
  const float degrees = static_cast<float>(e.rotationDegrees);
  if (!(std::fabs(degrees) > 0.01f)) return base;  // a rotation that is not a number counts as none
  return Transform::rotate_about(degrees, f.cx, f.cy).then(base);
}

float opacity_of(const ComicElement& e) { return static_cast<float>(nclamp(e.opacity, 0.0, 1.0)); }

bool has_image_bytes(const ComicElement& e) { return e.imageData && !e.imageData->empty(); }

std::uint32_t decode_side(float pixels, std::uint32_t minimum) {
  const std::uint32_t rounded = round_sat<std::uint32_t>(pixels);  // negative and NaN give 0
  return rounded < minimum ? minimum : rounded;
}

void fill_black(Canvas& canvas, const Path& path, std::uint8_t alpha, float dx, float dy, const Transform& t) {
  canvas.set_transform(Transform::translate(dx, dy).then(t));
  canvas.fill(path, Rgba8{0, 0, 0, alpha});
}

// ---- Photos ----

// The photo premultiplied for drawing: from the cache, where it is converted once (and pinned
// for the rest of the drawing), or made here.
std::shared_ptr<const PremultipliedPhoto> decoded_photo(const PhotoRequest& request, PhotoPins* photos) {
  if (photos) return photos->premultiplied(request);
  std::optional<PremultipliedPhoto> photo = make_premultiplied_photo(
      request.data->bytes(), request.target_width, request.target_height,
      request.adjustments ? &*request.adjustments : nullptr);
  if (!photo) return nullptr;
  return std::make_shared<const PremultipliedPhoto>(std::move(*photo));
}

void draw_photo_in_frame(Canvas& canvas, const PremultipliedPhoto& photo, const ImageFrameLayout& layout,
                         const ClipMask* mask) {
  if (auto view = Pixmap::view_of(photo)) draw_image_in_frame(canvas, *view, layout, mask);
}

// The photo an element draws: a panel's (and an image's or sticker's) with its adjustments, a
// balloon's as it is, decoded at least this large.
PhotoRequest photo_request(const ComicElement& e, const Frame& f, float g) {
  PhotoRequest r;
  r.data = &*e.imageData;
  const bool balloon = e.kind == ElementKind::Balloon;
  const std::uint32_t minimum = balloon ? kMinBalloonImageSide : kMinPhotoDecodeSide;
  r.target_width = decode_side(g * f.w, minimum);
  r.target_height = decode_side(g * f.h, minimum);
  if (!balloon) r.adjustments = image_adjustments_from_element(e);
  return r;
}

// Where an element's photo comes from: the cache through the render's pins (none: decoded anew)
// and the detail asked for.
struct PhotoSource {
  PhotoPins* pins = nullptr;
  PhotoDetail detail = PhotoDetail::Full;
};

// How many target pixels one pixel of a w x h photo spans in this layout (0 when it is not drawn).
float drawn_scale(std::uint32_t w, std::uint32_t h, const ImageFrameLayout& layout) {
  const std::optional<Transform> place = image_in_frame_transform(w, h, layout);
  if (!place) return 0.0f;
  return static_cast<float>(std::sqrt(std::fabs(place->xx * place->yy - place->xy * place->yx)));
}

// The photo drawn in `layout`. With reduced detail, the smallest reduced copy that the layout
// draws no larger than its own pixels (a copy smaller than its side is the whole photo, good at
// any scale); the full photo otherwise, and always for SVG, which is rasterized at the drawn size.
std::shared_ptr<const PremultipliedPhoto> photo_for_layout(const ComicElement& e, const PhotoRequest& r,
                                                           const ImageFrameLayout& layout, PhotoSource source) {
  PhotoCache* cache = source.pins ? &source.pins->cache() : nullptr;
  if (source.detail == PhotoDetail::ReducedWhereSmall && cache && !looks_like_svg(e.imageData->bytes())) {
    const ImageAdjustments* adjustments = r.adjustments ? &*r.adjustments : nullptr;
    struct Copy {
      PhotoCache* cache;
      std::uint32_t side;
    };
    for (const Copy copy : {Copy{&small_photo_cache(), kSmallPhotoSide}, Copy{cache, kReducedPhotoSide}}) {
      auto photo = copy.cache->reduced_premultiplied(*e.imageData, copy.side, adjustments, *cache);
      if (!photo || photo->width == 0 || photo->height == 0) break;  // the full path finds the same
      const bool whole = std::max(photo->width, photo->height) < copy.side;
      if (whole || drawn_scale(photo->width, photo->height, layout) <= 1.0f) return photo;
    }
  }
  return decoded_photo(r, source.pins);
}

void draw_panel_photo(Canvas& canvas, const ComicElement& e, const Frame& f, const Path& body, const Transform& t,
                      float g, PhotoSource photos) {
  ImageFrameLayout layout;
  layout.frame_x = g * f.x;
  layout.frame_y = g * f.y;
  layout.frame_width = g * f.w;
  layout.frame_height = g * f.h;
  layout.fit = e.imageContentMode == ImageContentMode::Fit;
  layout.scale = static_cast<float>(e.imageScale.value_or(1.0));
  layout.offset_x = g * static_cast<float>(e.imageOffsetX.value_or(0.0));
  layout.offset_y = g * static_cast<float>(e.imageOffsetY.value_or(0.0));
  layout.rotation_degrees = static_cast<float>(e.rotationDegrees);
  layout.pivot_x = g * f.cx;
  layout.pivot_y = g * f.cy;
  auto photo = photo_for_layout(e, photo_request(e, f, g), layout, photos);
  if (!photo || photo->width == 0 || photo->height == 0) return;
  const ClipMask mask{body, t};
  draw_photo_in_frame(canvas, *photo, layout, &mask);
}

void draw_balloon_image(Canvas& canvas, const ComicElement& e, const Frame& f, float g, PhotoSource photos) {
  ImageFrameLayout layout;
  layout.frame_x = g * f.x;
  layout.frame_y = g * f.y;
  layout.frame_width = g * f.w;
  layout.frame_height = g * f.h;
  layout.fit = true;
  layout.rotation_degrees = static_cast<float>(e.rotationDegrees);
  layout.pivot_x = g * f.cx;
  layout.pivot_y = g * f.cy;
  auto image = photo_for_layout(e, photo_request(e, f, g), layout, photos);
  if (!image || image->width == 0 || image->height == 0) return;
  draw_photo_in_frame(canvas, *image, layout, nullptr);
}

// ---- Fill patterns ----

StrokeParams pattern_stroke(double width) {
  StrokeParams p;
  p.width = width;
  p.miter_limit = 4.0;
  p.cap = LineCap::Butt;
  p.join = LineJoin::Miter;
  return p;
}

// The target pixmap seen in page points under the canvas transform: the bounding box of its
// corners mapped back, widened by a margin beyond the widest pattern mark. Marks outside it
// cannot touch a pixel, so they are not handed to the rasterizer (a huge frame would otherwise
// cost seconds of work that shows nothing).
struct PageBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains_span(double lo, double hi, bool vertical) const {
    return vertical ? !(hi < y0 || lo > y1) : !(hi < x0 || lo > x1);
  }
};

PageBox visible_page_box(Canvas& canvas) {
  constexpr double kMargin = 4.0;  // page points; the widest mark reaches 2 points off its line
  const Transform& t = canvas.transform();
  const double det = t.xx * t.yy - t.xy * t.yx;
  const double inf = std::numeric_limits<double>::infinity();
  if (!t.is_invertible() || !std::isfinite(1.0 / det)) return {-inf, -inf, inf, inf};  // draws nothing anyway
  const double w = canvas.target().width(), h = canvas.target().height();
  PageBox box{inf, inf, -inf, -inf};
  for (const PathPoint d : {PathPoint{0, 0}, PathPoint{w, 0}, PathPoint{0, h}, PathPoint{w, h}}) {
    const double u = d.x - t.x0, v = d.y - t.y0;
    const double x = (t.yy * u - t.xy * v) / det;
    const double y = (t.xx * v - t.yx * u) / det;
    box.x0 = std::fmin(box.x0, x);
    box.y0 = std::fmin(box.y0, y);
    box.x1 = std::fmax(box.x1, x);
    box.y1 = std::fmax(box.y1, y);
  }
  return {box.x0 - kMargin, box.y0 - kMargin, box.x1 + kMargin, box.y1 + kMargin};
}

void draw_halftone(Canvas& canvas, const Frame& f, Rgba8 paint) {
  if ((f.w / 11.0 + 1.0) * (f.h / 11.0 + 1.0) > kMaxPatternMarks) return;
  // Far from the origin a step of 11 points can vanish in 32-bit rounding, so the counts that
  // the frame size allows also end the loops.
  const int max_rows = static_cast<int>(f.h / 11.0f) + 2;
  const int max_columns = static_cast<int>(f.w / 11.0f) + 2;
  const PageBox visible = visible_page_box(canvas);
  PathBuilder builder;
  for (int k = 0; k < max_rows; ++k) {
    const float row = f.y + 4.0f + 11.0f * static_cast<float>(k);
    if (!(row <= f.y + f.h)) break;
    const float first = f.x + 4.0f + ((k % 2 == 1) ? 5.5f : 0.0f);
    for (int j = 0; j < max_columns; ++j) {
      const float col = first + 11.0f * static_cast<float>(j);
      if (!(col <= f.x + f.w)) break;
      if (!visible.contains_span(col, col, false) || !visible.contains_span(row, row, true)) continue;
      builder.add_circle(col, row, 2.0);
      if (auto dot = builder.finish()) canvas.fill(*dot, paint);
    }
  }
}

void draw_speedlines(Canvas& canvas, const Frame& f, Rgba8 paint) {
  const float r = std::hypot(f.w, f.h);
  PathBuilder builder;
  for (int i = 0; i < 42; ++i) {
    const float a = static_cast<float>(i) / 42.0f * kTwoPi;
    const float inner = (i % 3 == 0) ? 0.14f : 0.28f;
    builder.move_to(f.cx + r * inner * std::cos(a), f.cy + r * inner * std::sin(a));
    builder.line_to(f.cx + r * std::cos(a), f.cy + r * std::sin(a));
  }
  if (auto path = builder.finish()) canvas.stroke(*path, paint, pattern_stroke(1.5));
}

void draw_crosshatch(Canvas& canvas, const Frame& f, Rgba8 paint) {
  if ((f.w + f.h) / 14.0 > kMaxPatternMarks) return;
  const PageBox visible = visible_page_box(canvas);
  PathBuilder builder;
  for (int k = 0;; ++k) {
    const float i = -f.h + 14.0f * static_cast<float>(k);
    if (!(i <= f.w)) break;
    // The first line keeps x - y fixed along it, the second x + y: each meets the visible box
    // only when that value lies in the box's range of it.
    const double along_down = static_cast<double>(f.x + i) - f.y;
    if (!(along_down < visible.x0 - visible.y1 || along_down > visible.x1 - visible.y0)) {
      builder.move_to(f.x + i, f.y);
      builder.line_to(f.x + i + f.h, f.y + f.h);
    }
    const double along_up = static_cast<double>(f.x + i) + static_cast<double>(f.y + f.h);
    if (!(along_up < visible.x0 + visible.y0 || along_up > visible.x1 + visible.y1)) {
      builder.move_to(f.x + i, f.y + f.h);
      builder.line_to(f.x + i + f.h, f.y);
    }
  }
  if (auto path = builder.finish()) canvas.stroke(*path, paint, pattern_stroke(1.0));
}

void draw_paper(Canvas& canvas, const Frame& f, Rgba8 paint) {
  if (f.h / 9.0 > kMaxPatternMarks) return;
  const int max_rows = static_cast<int>(f.h / 9.0f) + 2;  // as for halftone rows
  const PageBox visible = visible_page_box(canvas);
  PathBuilder builder;
  for (int k = 0; k < max_rows; ++k) {
    const float r = f.y + 3.0f + 9.0f * static_cast<float>(k);
    if (!(r <= f.y + f.h)) break;
    if (!visible.contains_span(r - 1.5, r + 1.0, true)) continue;
    builder.move_to(f.x, r);
    builder.quad_to(f.cx, r - 1.5f, f.x + f.w, r + 1.0f);
  }
  if (auto path = builder.finish()) canvas.stroke(*path, paint, pattern_stroke(0.9));
}

void draw_fill_pattern(Canvas& canvas, const ComicElement& e, const Frame& f, const Path& body, const Transform& t,
                       float q) {
  const FillPattern pattern = *e.fillPattern;
  const Rgba8 stroke = parse_hex_color(e.strokeHex);
  const std::uint8_t alpha = alpha_at_opacity(pattern == FillPattern::Paper ? kPaperPatternAlpha : kPatternAlpha, q);
  const Rgba8 paint{stroke.r, stroke.g, stroke.b, alpha};
  canvas.save();
  canvas.set_transform(t);
  canvas.clip(body);
  switch (pattern) {
    case FillPattern::Halftone: draw_halftone(canvas, f, paint); break;
    case FillPattern::Speedlines: draw_speedlines(canvas, f, paint); break;
    case FillPattern::Crosshatch: draw_crosshatch(canvas, f, paint); break;
    case FillPattern::Paper: draw_paper(canvas, f, paint); break;
    case FillPattern::None: break;
  }
  canvas.restore();
}

void draw_border(Canvas& canvas, const ComicElement& e, const Path& body, const Transform& t, float q) {
  const Rgba8 stroke = parse_hex_color(e.strokeHex);
  if (stroke.a == 0 || !(e.strokeWidth > 0.0)) return;
  stroke_with_style(canvas, body, stroke, q, static_cast<float>(e.strokeWidth),
                    e.strokeStyle.value_or(StrokeStyle::Clean), t);
}

bool artwork_shadow(const ComicElement& e) { return e.artwork && e.artwork->shadow; }

// ---- Kinds ----

void render_framed_shape(Canvas& canvas, const ComicElement& e, const Frame& f, const Transform& t, float q, float g,
                         PhotoSource photos) {
  std::optional<Path> body;
  if (e.freeformPoints) {
    std::vector<CanvasPoint> points;
    points.reserve(e.freeformPoints->size());
    for (const CanvasPoint& p : *e.freeformPoints) {
      points.push_back({f.x + static_cast<float>(p.x) * f.w, f.y + static_cast<float>(p.y) * f.h});
    }
    body = polygon_path(points);
  } else {
    body = rounded_rect_bezier_path(f.x, f.y, f.w, f.h, static_cast<float>(e.cornerRadius));
  }
  if (!body) return;  // no body: nothing at all, not even the photo

  if (artwork_shadow(e)) {
    fill_black(canvas, *body, alpha_at_opacity(kPanelShadowAlpha, q), kPanelShadowDx, kPanelShadowDy, t);
  }
  if (parse_hex_color(e.fillHex).a >= 1) fill_shape(canvas, *body, e, q, t);
  if (has_image_bytes(e)) draw_panel_photo(canvas, e, f, *body, t, g, photos);  // full strength
  if (e.fillPattern && *e.fillPattern != FillPattern::None) draw_fill_pattern(canvas, e, f, *body, t, q);
  draw_border(canvas, e, *body, t, q);
}

Rgba8 text_color(const ComicElement& e, float q) { return color_at_opacity(parse_hex_color(drawn_text_ink_hex(e)), q); }

void draw_element_text(Pixmap& target, const ComicElement& e, const Frame& f, TextInsets insets, float g,
                       const FontSet& fonts, float q) {
  if (e.text.empty()) return;
  const FontFace& face = pick_font(fonts, e.fontName.value_or(std::string()), e.text);
  const float fallback = e.kind == ElementKind::Caption ? kCaptionDefaultFontSize : kBalloonDefaultFontSize;
  float size = e.fontSize ? static_cast<float>(*e.fontSize) : fallback;
  if (!std::isfinite(size) || !(size > 0.0f)) size = fallback;  // never an endless shrink
  const float u = insets.horizontal, v = insets.vertical;
  TextBlockStyle style;
  style.size = size * g;
  style.line_height =
      static_cast<float>(nclamp(e.lineHeightMultiplier.value_or(kDefaultLineHeight), 0.8, 2.2));
  style.box_x = g * (f.x + u * f.w);
  style.box_y = g * (f.y + v * f.h);
  style.box_width = g * nmaxf(f.w * (1.0f - 2.0f * u), 20.0f);
  style.box_height = g * nmaxf(f.h * (1.0f - 2.0f * v), 16.0f);
  style.color = text_color(e, q);
  style.centred = true;
  style.rotation_degrees = static_cast<float>(e.rotationDegrees);
  style.pivot_x = g * f.cx;
  style.pivot_y = g * f.cy;

  draw_text_block(target, fonts, face, e.text, style);
}

void render_balloon(Canvas& canvas, const ComicElement& e, const Frame& f, const Transform& t, float q, float g,
                    const FontSet& fonts, PhotoSource photos) {
  const TextInsets insets = text_insets_for_shape(e.artwork ? e.artwork->shape : BalloonShape::Oval);
  if (has_image_bytes(e)) {
    draw_balloon_image(canvas, e, f, g, photos);  // the image replaces body, tails and shadow
    draw_element_text(canvas.target(), e, f, insets, g, fonts, q);
    return;
  }
  const ElementGeometry geometry = element_geometry(e);
  if (artwork_shadow(e)) {
    const std::uint8_t alpha = alpha_at_opacity(kBalloonShadowAlpha, q);
    for (const Path& tail : geometry.tails) fill_black(canvas, tail, alpha, kBalloonShadowDx, kBalloonShadowDy, t);
    if (geometry.body) fill_black(canvas, *geometry.body, alpha, kBalloonShadowDx, kBalloonShadowDy, t);
  }
  const Rgba8 stroke = parse_hex_color(e.strokeHex);
  if (stroke.a != 0 && e.strokeWidth > 0.0) {
    // Twice the width: the fill covers the inner half, so tails merge into the body without a seam.
    const float width = 2.0f * static_cast<float>(e.strokeWidth);
    const StrokeStyle style = e.strokeStyle.value_or(StrokeStyle::Clean);
    for (const Path& tail : geometry.tails) stroke_with_style(canvas, tail, stroke, q, width, style, t);
    if (geometry.body) stroke_with_style(canvas, *geometry.body, stroke, q, width, style, t);
  }
  for (const Path& tail : geometry.tails) fill_shape(canvas, tail, e, q, t);
  if (geometry.body) fill_shape(canvas, *geometry.body, e, q, t);
  draw_element_text(canvas.target(), e, f, insets, g, fonts, q);
}

void render_caption(Canvas& canvas, const ComicElement& e, const Frame& f, const Transform& t, float q, float g,
                    const FontSet& fonts) {
  const BalloonShape shape = e.artwork ? e.artwork->shape : BalloonShape::Box;
  std::optional<Path> body;
  if (shape == BalloonShape::Rounded && e.cornerRadius > 0.5) {
    body = rounded_rect_bezier_path(f.x, f.y, f.w, f.h, static_cast<float>(e.cornerRadius));
  } else {
    body = element_geometry(e).body;
  }
  if (body) {
    if (artwork_shadow(e)) {
      fill_black(canvas, *body, alpha_at_opacity(kPanelShadowAlpha, q), kPanelShadowDx, kPanelShadowDy, t);
    }
    fill_shape(canvas, *body, e, q, t);
    draw_border(canvas, e, *body, t, q);
  }
  draw_element_text(canvas.target(), e, f, text_insets_for_shape(shape), g, fonts, q);
}

}  // namespace

TextInsets text_insets_for_shape(BalloonShape shape) {
  switch (shape) {
    case BalloonShape::Oval: return {0.17f, 0.15f};
    case BalloonShape::Rounded: return {0.12f, 0.1f};
    case BalloonShape::Rough: return {0.17f, 0.15f};
    case BalloonShape::Thought: return {0.17f, 0.15f};
    case BalloonShape::Burst: return {0.21f, 0.21f};
    case BalloonShape::Impact: return {0.21f, 0.21f};
    case BalloonShape::Box: return {0.08f, 0.045f};
    case BalloonShape::Slant: return {0.08f, 0.08f};
    case BalloonShape::Cut: return {0.1f, 0.14f};
    case BalloonShape::Headline: return {0.04f, 0.02f};
  }
  return {};
}

const char* text_ink_hex_without_artwork(const ComicElement& element) {
  return color_is_light(parse_hex_color(element.fillHex)) ? kDarkTextOnLightHex : "#FFFFFF";
}

std::string drawn_text_ink_hex(const ComicElement& element) {
  return element.artwork ? element.artwork->textHex : std::string(text_ink_hex_without_artwork(element));
}

std::optional<PhotoRequest> element_photo_request(const ComicElement& element, float scale) {
  if (!has_image_bytes(element)) return std::nullopt;
  switch (element.kind) {
    case ElementKind::Panel:
    case ElementKind::Image:
    case ElementKind::Sticker:
    case ElementKind::Balloon: return photo_request(element, frame_of(element), scale);
    case ElementKind::Caption:
    case ElementKind::Lettering: break;
  }
  return std::nullopt;
}

void render_element(Pixmap& target, const ComicElement& element, const Transform& base, float scale,
                    const FontSet& fonts, PhotoPins* photos, unsigned helper_threads, PhotoDetail detail) {
  const Frame f = frame_of(element);
  const float q = opacity_of(element);
  if (element.kind == ElementKind::Lettering) {
    const FontFace& face = pick_font(fonts, element.fontName.value_or(std::string()), element.text);
    render_lettering(target, element, face, fonts.cjk_fallbacks, base, helper_threads);
    return;
  }
  const Transform t = element_transform(element, f, base);
  Canvas canvas(target);
  switch (element.kind) {
    case ElementKind::Panel:
    case ElementKind::Image:
    case ElementKind::Sticker: render_framed_shape(canvas, element, f, t, q, scale, {photos, detail}); break;
    case ElementKind::Balloon: render_balloon(canvas, element, f, t, q, scale, fonts, {photos, detail}); break;
    case ElementKind::Caption: render_caption(canvas, element, f, t, q, scale, fonts); break;
    case ElementKind::Lettering: break;
  }
}

}  // namespace vantrel
