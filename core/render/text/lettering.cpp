#include "render/text/lettering.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "model/color.h"
#include "render/paint/canvas.h"
#include "render/text/glyph_advances.h"
#include "util/numeric.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr float kDefaultSize = 48.0f;
constexpr float kDefaultLineHeight = 1.12f;
constexpr float kDefaultDepth = 5.0f;
constexpr float kWarpAmplitude = 1.15f;     // bend per unit of warp, in glyph sizes
constexpr float kMinCurveAmplitude = 0.1f;  // smaller bends leave the glyphs upright
constexpr float kBaselineDrop = 0.42f;      // baseline below the curve, in ascents
constexpr float kDegreesPerRadian = 57.29578f;
constexpr double kMinFrameSide = 4.0;
constexpr double kMinShapeExtent = 0.1;
constexpr double kMaxFitScale = 1.65;
constexpr double kMinRoom = 8.0;
constexpr double kContourGap = 0.01;  // font units between a curve's start and the previous end
constexpr double kMinRotationDegrees = 0.01;
constexpr double kMinStrokeWidth = 0.2;
constexpr double kMinExtrusionEdge = 1.2;
// Paths longer than this many commands (about forty Latin glyphs, so every title
// and sound effect stays below it) are painted a run of glyphs at a time: cairo's
// single fill or stroke of one huge path costs far more than its length.
constexpr std::size_t kPaintRunCommands = 1024;

float clamped(const std::optional<double>& v, float absent, float lo, float hi) {
  return static_cast<float>(nclamp(v.value_or(absent), lo, hi));
}

std::string_view trim_trailing_space(std::string_view text) {
  while (!text.empty()) {
    std::size_t p = text.size() - 1;
    while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
    std::size_t len = 1;
    if (!is_unicode_space(utf8_decode(text, p, len)) || p + len != text.size()) break;
    text.remove_suffix(text.size() - p);
  }
  return text;
}

// Lines at each line feed, empty lines kept; a CR right before a line feed belongs
// to the break (CR LF is one line break).
std::vector<std::u32string> split_lines(std::string_view text) {
  std::vector<std::u32string> lines(1);
  for (const char32_t c : decode_utf8(text)) {
    if (c == U'\n') {
      if (!lines.back().empty() && lines.back().back() == U'\r') lines.back().pop_back();
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

struct GlyphPlace {
  float unit = 0.0f;     // u: page points per font unit
  float shear = 0.0f;
  float shift_x = 0.0f;  // centring across, after shear
  float shift_y = 0.0f;  // baseline drop
  float cos = 1.0f, sin = 0.0f;
  float at_x = 0.0f, at_y = 0.0f;  // the curve point
  PathPoint map(OutlinePoint p) const {
    const float x = unit * p.x + shear * unit * p.y + shift_x;
    const float y = -unit * p.y + shift_y;
    return {static_cast<double>(x * cos - y * sin + at_x), static_cast<double>(x * sin + y * cos + at_y)};
  }
};

// Bounds of the shape's own points: the path keeps a quadratic curve as the
// equivalent cubic, whose controls lie nearer the curve, so the box of the fitting
// rule (every point, quadratic controls included) is gathered here.
struct BoundsAccumulator {
  bool any = false;
  PathBounds box;
  void add(PathPoint p) {
    if (!any) {
      box = {p.x, p.y, p.x, p.y};
      any = true;
      return;
    }
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
};

void append_glyph(PathBuilder& path, BoundsAccumulator& bounds, const GlyphOutline& outline, const GlyphPlace& g) {
  const OutlinePoint* previous_end = nullptr;
  for (const OutlineCurve& c : outline.curves) {
    const bool gap = previous_end && (std::fabs(c.p[0].x - previous_end->x) > kContourGap ||
                                      std::fabs(c.p[0].y - previous_end->y) > kContourGap);
    if (!previous_end || gap) {
      if (gap) path.close();
      const PathPoint s = g.map(c.p[0]);
      path.move_to(s.x, s.y);
      bounds.add(s);
    }
    switch (c.verb) {
      case OutlineVerb::Line: {
        const PathPoint e = g.map(c.p[1]);
        path.line_to(e.x, e.y);
        bounds.add(e);
        break;
      }
      case OutlineVerb::Quad: {
        const PathPoint k = g.map(c.p[1]), e = g.map(c.p[2]);
        path.quad_to(k.x, k.y, e.x, e.y);
        bounds.add(k);
        bounds.add(e);
        break;
      }
      case OutlineVerb::Cubic: {
        const PathPoint k1 = g.map(c.p[1]), k2 = g.map(c.p[2]), e = g.map(c.p[3]);
        path.cubic_to(k1.x, k1.y, k2.x, k2.y, e.x, e.y);
        bounds.add(k1);
        bounds.add(k2);
        bounds.add(e);
        break;
      }
    }
    previous_end = &c.end();
  }
  if (previous_end) path.close();
}

}  // namespace

LetteringSettings lettering_settings(const ComicElement& e) {
  LetteringSettings s;
  // A size that is not finite and positive counts as the default (so absurd input
  // never reaches the layout), then the clamp applies.
  const double raw_size = e.fontSize.value_or(kDefaultSize);
  const double size = std::isfinite(raw_size) && raw_size > 0.0 ? raw_size : kDefaultSize;
  s.size = static_cast<float>(nclamp(size, 8.0, 256.0));
  s.line_step = clamped(e.lineHeightMultiplier, kDefaultLineHeight, 0.8f, 2.2f) * s.size;
  s.warp = clamped(e.letteringWarp, 0.0f, -1.0f, 1.0f);
  s.tilt_degrees = clamped(e.glyphTiltDegrees, 0.0f, -45.0f, 45.0f);
  s.shear = clamped(e.letteringShear, 0.0f, -0.6f, 0.6f);
  s.depth = clamped(e.letteringDepth, kDefaultDepth, 0.0f, 32.0f);
  s.opacity = nclamp(e.opacity, 0.0, 1.0);
  return s;
}

std::optional<Path> lettering_shape(std::string_view text, const LetteringSettings& s, const FontFace& face,
                                    std::span<const FontFace> fallbacks, PathBounds* bounds,
                                    std::vector<std::size_t>* glyph_starts) {
  const std::vector<std::u32string> lines = split_lines(text);
  const auto n = static_cast<float>(lines.size());
  const float amplitude = s.size * s.warp * kWarpAmplitude;
  const bool follow_curve = std::fabs(amplitude) > kMinCurveAmplitude && lines.size() == 1;
  PathBuilder path;
  BoundsAccumulator box;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::u32string& line = lines[k];
    if (line.empty()) continue;
    const float line_y = (static_cast<float>(k) - (n - 1.0f) / 2.0f) * s.line_step;
    const std::vector<float> advances = glyph_advances(line, face, fallbacks, s.size);
    float sum = 0.0f;
    for (const float a : advances) sum += a;
    const float width = nmaxf(sum, 1.0f);
    float pen = -width / 2.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const float a = advances[i];
      const ServedGlyph served = lettering_glyph(line[i], face, fallbacks);
      const std::optional<GlyphOutline> outline =
          served.face ? served.face->outline(served.glyph) : std::optional<GlyphOutline>{};
      if (outline && !outline->curves.empty()) {
        const float cx = pen + a / 2.0f;
        const float t = std::clamp(cx / (width / 2.0f), -1.0f, 1.0f);
        float angle = s.tilt_degrees;
        if (follow_curve) angle += std::atan(4.0f * amplitude * t / width) * kDegreesPerRadian;
        const float radians = angle / kDegreesPerRadian;
        GlyphPlace g;
        g.unit = served.face->unit_scale(s.size);
        g.shear = s.shear;
        g.shift_x = -g.unit * (outline->x_min + outline->x_max) / 2.0f;
        g.shift_y = kBaselineDrop * g.unit * static_cast<float>(served.face->ascent());
        g.cos = std::cos(radians);
        g.sin = std::sin(radians);
        g.at_x = cx;
        g.at_y = (t * t - 1.0f) * amplitude + line_y;
        if (glyph_starts) glyph_starts->push_back(path.command_count());
        append_glyph(path, box, *outline, g);
      }
      pen += a;
    }
  }
  if (bounds) *bounds = box.box;
  return path.finish();
}

std::optional<LetteringPlan> plan_lettering(const ComicElement& e, const FontFace& face,
                                            std::span<const FontFace> fallbacks, const Transform& page_transform) {
  const std::string_view text = trim_trailing_space(e.text);
  if (text.empty() || !face.valid()) return std::nullopt;

  const double w = nmax(e.frame.size.width, kMinFrameSide);
  const double h = nmax(e.frame.size.height, kMinFrameSide);
  const double cx = e.frame.origin.x + w / 2.0;
  const double cy = e.frame.origin.y + h / 2.0;
  Transform transform = page_transform;
  if (std::fabs(e.rotationDegrees) > kMinRotationDegrees)
    transform = Transform::rotate_about(e.rotationDegrees, cx, cy).then(page_transform);

  const LetteringSettings s = lettering_settings(e);
  PathBounds b;
  std::vector<std::size_t> glyph_starts;
  const std::optional<Path> shape = lettering_shape(text, s, face, fallbacks, &b, &glyph_starts);
  if (!shape || shape->command_count() < 2) return std::nullopt;
  if (!(b.width() > kMinShapeExtent) || !(b.height() > kMinShapeExtent)) return std::nullopt;

  // Fit to the frame: the glyph size only bounds the result (at most 1.65 x size).
  const double depth = s.depth;
  const double pad = nmin(2.0 * e.strokeWidth + depth + 6.0, 0.35 * nmin(w, h));
  const double room_w = nmax(w - pad, kMinRoom);
  const double room_h = nmax(h - pad, kMinRoom);
  const double scale = nmin(nmin(room_w / b.width(), room_h / b.height()), kMaxFitScale);
  const Transform fit = Transform::translate(-(b.left + b.right) / 2.0, -(b.top + b.bottom) / 2.0)
                            .then(Transform::scale(scale))
                            .then(Transform::translate(cx - 0.25 * depth, cy - 0.45 * depth));
  std::optional<Path> fitted = shape->transformed(fit);
  if (!fitted) return std::nullopt;

  LetteringPlan plan{std::move(*fitted), std::move(glyph_starts), transform, {}};
  const Rgba8 fill = parse_hex_color(e.fillHex);
  const Rgba8 stroke = parse_hex_color(e.strokeHex);
  const Rgba8 stroke_paint = color_at_opacity({stroke.r, stroke.g, stroke.b, 255}, s.opacity);
  const Rgba8 fill_paint = color_at_opacity({fill.r, fill.g, fill.b, 255}, s.opacity);
  const bool edges = e.strokeWidth > kMinStrokeWidth;

  if (e.artwork && e.artwork->shadow)
    plan.paints.push_back({LetteringPaint::Kind::Shadow, {0.6 * depth + 3.0, depth + 4.0},
                           Rgba8{0, 0, 0, alpha_at_opacity(105, s.opacity)}, 0.0, std::nullopt});
  const auto layers = static_cast<int>(std::ceil(depth));
  for (int i = layers; i >= 1; --i) {
    const PathPoint offset{0.55 * i, static_cast<double>(i)};
    plan.paints.push_back({LetteringPaint::Kind::ExtrusionFill, offset, stroke_paint, 0.0, std::nullopt});
    if (edges)
      plan.paints.push_back({LetteringPaint::Kind::ExtrusionEdge, offset, stroke_paint,
                             nmax(e.strokeWidth, kMinExtrusionEdge), std::nullopt});
  }
  if (stroke.a != 0 && edges)
    plan.paints.push_back({LetteringPaint::Kind::Outline, {}, stroke_paint, 2.0 * e.strokeWidth, std::nullopt});

  LetteringPaint face_paint{LetteringPaint::Kind::Face, {}, fill_paint, 0.0, std::nullopt};
  if (e.artwork && e.artwork->gradientEndHex) {
    const Rgba8 end = parse_hex_color(*e.artwork->gradientEndHex);
    // P's bounds: the shape's bounds carried through the fit (a positive scale and moves).
    const PathPoint top_left = fit.map(b.left, b.top);
    const PathPoint bottom_left = fit.map(b.left, b.bottom);
    LinearGradient g{top_left, bottom_left, fill_paint,
                     color_at_opacity({end.r, end.g, end.b, 255}, s.opacity)};
    if (g.is_drawable()) face_paint.gradient = g;
  }
  plan.paints.push_back(face_paint);
  return plan;
}

namespace {

// Our choices: a lettering smaller than this on the device is drawn on one thread (threads would
// cost more than they save), and the coverages held at once take at most this much memory.
constexpr double kMinSideBySidePixels = 16384.0;
constexpr std::size_t kCoverageBudget = 64u << 20;

StrokeParams lettering_stroke(const LetteringPaint& p) {
  StrokeParams stroke;  // round joins, butt caps, miter limit 4, solid
  stroke.width = p.stroke_width;
  return stroke;
}

Transform paint_transform(const LetteringPlan& plan, const LetteringPaint& p) {
  return Transform::translate(p.offset.x, p.offset.y).then(plan.transform);
}

bool is_stroke(const LetteringPaint& p) {
  return p.kind == LetteringPaint::Kind::ExtrusionEdge || p.kind == LetteringPaint::Kind::Outline;
}

// `runs`: for a long shape, the paint's runs' mask made apart (see RunsCoverage).
void draw_paint(Canvas& canvas, const LetteringPlan& plan, const LetteringPaint& p,
                const RunsCoverage* runs = nullptr) {
  canvas.set_transform(paint_transform(plan, p));
  switch (p.kind) {
    case LetteringPaint::Kind::Shadow:
    case LetteringPaint::Kind::ExtrusionFill:
      canvas.fill_in_runs(plan.shape, plan.glyph_starts, kPaintRunCommands, p.color, runs);
      break;
    case LetteringPaint::Kind::ExtrusionEdge:
    case LetteringPaint::Kind::Outline:
      canvas.stroke_in_runs(plan.shape, plan.glyph_starts, kPaintRunCommands, p.color, lettering_stroke(p), runs);
      break;
    case LetteringPaint::Kind::Face:
      if (p.gradient) canvas.fill_in_runs(plan.shape, plan.glyph_starts, kPaintRunCommands, *p.gradient, runs);
      else canvas.fill_in_runs(plan.shape, plan.glyph_starts, kPaintRunCommands, p.color, runs);
      break;
  }
}

// Solid paints of a short shape are laid through coverages made apart; the others (gradients,
// long texts painted in runs) are drawn in place in their turn.
bool laid_through_coverage(const LetteringPlan& plan, const LetteringPaint& p) {
  return !(p.kind == LetteringPaint::Kind::Face && p.gradient) && plan.shape.command_count() <= kPaintRunCommands;
}

// How many coverages are made at once (1: draw on one thread), from the device size of the shape.
std::size_t coverages_at_once(const LetteringPlan& plan, const Pixmap& target, unsigned helper_threads) {
  std::size_t laid = 0;
  double widest_stroke = 0.0;
  for (const LetteringPaint& p : plan.paints) {
    if (!laid_through_coverage(plan, p)) continue;
    ++laid;
    if (is_stroke(p)) widest_stroke = nmax(widest_stroke, p.stroke_width);
  }
  if (helper_threads == 0 || laid < 3) return 1;
  // The device box of the shape with room for the strokes' miters and the deepest layer's offset
  // (page points), as the drawing transform (rotation included) maps it, cut to the target.
  const PathBounds& b = plan.shape.bounds();
  const double pad = widest_stroke * 4.0 + 32.0;
  const Transform& t = plan.transform;
  const PathPoint corners[4] = {t.map(b.left - pad, b.top - pad), t.map(b.right + pad, b.top - pad),
                                t.map(b.right + pad, b.bottom + pad), t.map(b.left - pad, b.bottom + pad)};
  double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const PathPoint& p : corners) x0 = nmin(x0, p.x), y0 = nmin(y0, p.y), x1 = nmax(x1, p.x), y1 = nmax(y1, p.y);
  const double w = nmin(x1, static_cast<double>(target.width())) - nmax(x0, 0.0) + 8.0;
  const double h = nmin(y1, static_cast<double>(target.height())) - nmax(y0, 0.0) + 8.0;
  if (!(w > 0.0 && h > 0.0 && w * h >= kMinSideBySidePixels)) return 1;
  // Each coverage takes about a byte per pixel of that box: those held ahead and the one being laid.
  const double bytes = w * h;
  const double fit = static_cast<double>(kCoverageBudget) / bytes - 1.0;
  const double at_once = nmin(nmin(fit, static_cast<double>(helper_threads) + 1.0), static_cast<double>(laid));
  return at_once >= 2.0 ? static_cast<std::size_t>(at_once) : 1;
}

// Coverages 0 .. count - 1, made in order by helper threads (a batch of consecutive ones at a time)
// at most `window` ahead of the one being taken and within the coverage budget, and handed to the
// drawing thread one by one (it makes one itself when no helper has begun it). Helpers stop and are
// joined when it goes, however the drawing ends.
class CoveragePipeline {
 public:
  using Make = std::function<PaintCoverage(std::size_t)>;
  CoveragePipeline(std::size_t count, Make make, std::size_t window, unsigned helpers, std::size_t batch = 1)
      : make_(std::move(make)), count_(count), batch_(std::max<std::size_t>(batch, 1)),
        window_(std::max(window, batch_)), made_(count), ready_(count) {
    try {
      threads_.reserve(helpers);
      for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
      // Fewer helpers; with none, take() makes each coverage itself.
    } catch (const std::bad_alloc&) {
      // The same when a thread's own state cannot be had.
    }
  }
  CoveragePipeline(const CoveragePipeline&) = delete;
  CoveragePipeline& operator=(const CoveragePipeline&) = delete;
  ~CoveragePipeline() {
    stopping_.store(true);
    taken_.store(count_ + window_);  // wakes the helpers waiting for room
    taken_.notify_all();
    for (auto& t : threads_) t.join();
  }

  // Coverage j (taken in order), waiting for it or making it here.
  PaintCoverage take(std::size_t j) {
    PaintCoverage c;
    std::size_t next = next_.load();
    if (next <= j && next_.compare_exchange_strong(next, j + 1)) {  // no helper has begun it
      c = make_(j);
    } else {
      while (ready_[j].load(std::memory_order_acquire) == 0) ready_[j].wait(0, std::memory_order_acquire);
      c = std::move(made_[j]);
      held_.fetch_sub(c.byte_size());
    }
    taken_.store(j + 1);
    taken_.notify_all();  // room for more ahead
    return c;
  }

 private:
  void help() {
    for (;;) {
      if (stopping_.load()) return;
      std::size_t j = next_.load();
      if (j >= count_) return;
      const std::size_t taken = taken_.load();
      if (j >= taken + window_ || (held_.load() >= kCoverageBudget && j != taken)) {
        taken_.wait(taken);
        continue;
      }
      const std::size_t end = std::min(j + batch_, count_);
      if (!next_.compare_exchange_weak(j, end)) continue;
      for (std::size_t i = j; i < end; ++i) {
        made_[i] = make_(i);
        held_.fetch_add(made_[i].byte_size());
        ready_[i].store(1, std::memory_order_release);
        ready_[i].notify_one();
      }
    }
  }

  const Make make_;
  const std::size_t count_, batch_, window_;
  std::vector<PaintCoverage> made_;
  std::vector<std::atomic<std::uint8_t>> ready_;  // 1 once made_[j] holds coverage j
  std::atomic<std::size_t> next_{0};   // the first coverage no thread has begun
  std::atomic<std::size_t> taken_{0};  // the coverages handed out so far
  std::atomic<std::size_t> held_{0};   // bytes of the coverages made and not yet taken
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

// A long shape's paints, each laid through its runs' mask: the runs' coverages of every paint are
// made side by side, in paint order, and each paint's mask is folded from them in run order and laid
// in its turn, so the pixels are those of one thread.
void render_runs_side_by_side(Canvas& canvas, const LetteringPlan& plan, const Pixmap& target, unsigned helper_threads) {
  const std::vector<PathRun> runs = path_runs(plan.shape, plan.glyph_starts);
  std::vector<std::size_t> laid;  // paints laid through runs made apart; a transparent colour paints nothing
  for (std::size_t k = 0; k < plan.paints.size(); ++k)
    if (plan.paints[k].gradient || plan.paints[k].color.a != 0) laid.push_back(k);
  const std::size_t count = laid.size() * runs.size();
  const int width = target.width(), height = target.height();
  std::vector<StrokeParams> strokes;
  strokes.reserve(plan.paints.size());
  for (const LetteringPaint& p : plan.paints) strokes.push_back(lettering_stroke(p));
  auto make = [&](std::size_t t) {
    const std::size_t k = laid[t / runs.size()];
    const LetteringPaint& p = plan.paints[k];
    return RunsCoverage::of_run(plan.shape, runs[t % runs.size()], paint_transform(plan, p),
                                is_stroke(p) ? &strokes[k] : nullptr, width, height);
  };
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>(helper_threads, count > 0 ? count - 1 : 0));
  // Runs are small: a few at a time keep the helpers' hand-offs rare, and only the coverage budget
  // bounds how far ahead of the drawing thread they go.
  constexpr std::size_t kRunsPerBatch = 4;
  CoveragePipeline pipeline(count, make, count, helpers, kRunsPerBatch);
  std::size_t next = 0, next_laid = 0;
  for (std::size_t k = 0; k < plan.paints.size(); ++k) {
    const LetteringPaint& p = plan.paints[k];
    if (next_laid >= laid.size() || laid[next_laid] != k) {
      draw_paint(canvas, plan, p);
      continue;
    }
    ++next_laid;
    RunsCoverage mask = RunsCoverage::to_fold(plan.shape, paint_transform(plan, p), is_stroke(p) ? &strokes[k] : nullptr,
                                              width, height);
    for (std::size_t j = 0; j < runs.size(); ++j) mask.fold(pipeline.take(next++));
    draw_paint(canvas, plan, p, &mask);
  }
}

}  // namespace

void render_lettering(Pixmap& target, const ComicElement& element, const FontFace& face,
                      std::span<const FontFace> fallbacks, const Transform& page_transform, unsigned helper_threads) {
  const std::optional<LetteringPlan> plan = plan_lettering(element, face, fallbacks, page_transform);
  if (!plan) return;
  Canvas canvas(target);
  if (helper_threads > 0 && plan->shape.command_count() > kPaintRunCommands) {
    // A long text costs its glyphs' strokes however small it is drawn: its runs go side by side.
    render_runs_side_by_side(canvas, *plan, target, helper_threads);
    return;
  }
  const std::size_t at_once = coverages_at_once(*plan, target, helper_threads);
  if (at_once <= 1) {
    for (const LetteringPaint& p : plan->paints) draw_paint(canvas, *plan, p);
    return;
  }
  // The laid paints' coverages are made side by side ahead of their turn; each is laid in its
  // turn, the other paints drawn in theirs, so every pixel sees the paints in the plan's order.
  std::vector<std::size_t> laid;
  for (std::size_t k = 0; k < plan->paints.size(); ++k)
    if (laid_through_coverage(*plan, plan->paints[k])) laid.push_back(k);
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>({at_once, laid.size(), helper_threads}));
  CoveragePipeline pipeline(
      laid.size(),
      [&](std::size_t j) {
        const LetteringPaint& p = plan->paints[laid[j]];
        const StrokeParams stroke = lettering_stroke(p);
        return PaintCoverage::rasterize(plan->shape, paint_transform(*plan, p), is_stroke(p) ? &stroke : nullptr,
                                        target.width(), target.height());
      },
      at_once, helpers);
  std::size_t next_laid = 0;
  for (std::size_t k = 0; k < plan->paints.size(); ++k) {
    const LetteringPaint& p = plan->paints[k];
    if (next_laid < laid.size() && laid[next_laid] == k) {
      const PaintCoverage coverage = pipeline.take(next_laid++);
      canvas.set_transform(paint_transform(*plan, p));
      if (canvas.paint_coverage(coverage, p.color)) continue;
    }
    draw_paint(canvas, *plan, p);
  }
}

}  // namespace vantrel
