/*
 * Draws paths, gradients, images and coverage masks onto a pixmap through cairo, and rasterizes
 * paths to 8-bit coverage apart from a target. The canvas keeps its own transform, clip list and
 * saved states, so a cairo context that has failed can be replaced and its settings replayed. A
 * drawing call first checks alpha, range and transform, then emits its path, sets a source,
 * paints, and looks for a cairo error. Long paths are cut into runs whose coverage gathers in one
 * mask, drawn in one go or folded from separately made parts, and that mask is painted in a single
 * step.
 */
#include "render/paint/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

#include "util/numeric.h"

namespace vantrel {

namespace {

// Chosen range of scales for drawing a pixmap: pixman holds the inverse matrix in
// 16.16 fixed point, so shrinking by more than about 1/32768 cannot be represented.
constexpr double kMinImageScale = 1.0 / 16384.0;
constexpr double kMaxImageScale = 1.0e6;

// The initializer is positional and follows cairo's field order xx, yx, xy, yy, x0, y0; swapping
// the two middle terms would turn rotations the other way.
cairo_matrix_t to_cairo(const Transform& t) { return cairo_matrix_t{t.xx, t.yx, t.xy, t.yy, t.x0, t.y0}; }

void set_source(cairo_t* cr, Rgba8 c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The verbs [begin, end) of a path, whose first point is points()[point].
void emit_path_range(cairo_t* cr, const Path& path, std::size_t begin, std::size_t end, std::size_t point) {
  // Cairo appends to whatever path the context holds, so a leftover one would be drawn along with
  // this range.
  cairo_new_path(cr);
  const auto pts = path.points();
  const auto verbs = path.verbs();
  // Points are consumed in step with the verbs, so the start index must belong to the first verb
  // of the range. For Move, Cubic, Close starting at point 0 the index goes 0, 1, 4, 4.
  std::size_t i = point;
  for (std::size_t v = begin; v < end; ++v) {
    switch (verbs[v]) {
      case PathVerb::Move:
        cairo_move_to(cr, pts[i].x, pts[i].y);
        i += 1;
        break;
      case PathVerb::Line:
        cairo_line_to(cr, pts[i].x, pts[i].y);
        i += 1;
        break;
      case PathVerb::Cubic:
        cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
        i += 3;
        break;
      case PathVerb::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

void emit_path(cairo_t* cr, const Path& path) { emit_path_range(cr, path, 0, path.command_count(), 0); }

// Two stops, padded beyond its ends; the caller checks the pattern's status and destroys it.
cairo_pattern_t* linear_pattern(const LinearGradient& g) {
  // The end points are plain numbers here; cairo ties them to the user space in force when the
  // pattern is set as source, so that call has to come while the drawing's transform is active.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(g.start.x, g.start.y, g.end.x, g.end.y);
  const Rgba8 a = g.start_color, b = g.end_color;
  cairo_pattern_add_color_stop_rgba(pattern, 0.0, a.r / 255.0, a.g / 255.0, a.b / 255.0, a.a / 255.0);
  cairo_pattern_add_color_stop_rgba(pattern, 1.0, b.r / 255.0, b.g / 255.0, b.b / 255.0, b.a / 255.0);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  return pattern;
}

bool corners_in_range(const Transform& t, double l, double top, double r, double b) {
  const PathPoint corners[4] = {t.map(l, top), t.map(r, top), t.map(r, b), t.map(l, b)};
  // An affine map sends the box into the hull of its four mapped corners, so testing these bounds
  // everything inside. The comparisons are written as negated <= so that a NaN coordinate fails
  // too.
  for (const PathPoint& p : corners)
    if (!(std::fabs(p.x) <= kMaxDeviceCoordinate) || !(std::fabs(p.y) <= kMaxDeviceCoordinate)) return false;
  return true;
}

// The miter limit the context gets: a limit below 1 or not finite falls back to 4.
double usable_miter_limit(const StrokeParams& params) {
  return std::isfinite(params.miter_limit) && params.miter_limit >= 1.0 ? params.miter_limit : 4.0;
}

// Sets everything a stroke depends on, replacing what an earlier stroke left in the context. The
// path is used for the dash count alone; the width is in user units and scales with the context's
// matrix.
void apply_stroke_params(cairo_t* cr, const Path& path, const StrokeParams& params) {
  cairo_set_line_width(cr, params.width);
  cairo_set_miter_limit(cr, usable_miter_limit(params));
  switch (params.cap) {
    case LineCap::Butt: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
    case LineCap::Round: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); break;
    case LineCap::Square: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
  }
  switch (params.join) {
    case LineJoin::Miter: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
    case LineJoin::Round: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    case LineJoin::Bevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
  }
  // A pattern that would repeat too often along the path is dropped and the line drawn solid. The
  // control polygon is at least as long as the curve, so the count errs on the high side: dashes
  // {3, 1, 2} sum to 6, doubled to 12, and a polygon of 1200 counts 100 repeats. A zero period
  // gives an infinite or NaN count and also ends up solid.
  bool dashed = false;
  if (!params.dashes.empty() && dash_array_valid(params.dashes) && std::isfinite(params.dash_offset)) {
    double period = 0.0;
    for (double d : params.dashes) period += d;
    if (params.dashes.size() % 2 == 1) period *= 2.0;  // an odd array repeats with on and off swapped
    const double count = path.control_polygon_length() / period;
    dashed = std::isfinite(count) && count <= kMaxDashCount;
  }
  if (dashed)
    cairo_set_dash(cr, params.dashes.data(), static_cast<int>(params.dashes.size()), params.dash_offset);
  else
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

// A context that draws coverage into an A8 raster whose first pixel is device pixel (left, top):
// whole pixels moved, so the device coordinates keep their fractions and the coverage is the one a
// drawing on the whole target computes. Opaque source, the canvas's own rules.
cairo_t* coverage_context(cairo_surface_t* mask, int left, int top, const Transform& t) {
  cairo_surface_set_device_offset(mask, -left, -top);
  // The context takes its own reference to the mask; the caller still has to destroy both, and
  // reads the pixels after that.
  cairo_t* cr = cairo_create(mask);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  const cairo_matrix_t matrix = to_cairo(t);
  cairo_set_matrix(cr, &matrix);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  return cr;
}

bool transform_usable(const Transform& t) { return t.is_invertible(); }

// A width that is not finite and positive, or too wide on the device, strokes nothing.
bool stroke_width_usable(const StrokeParams& params, const Transform& t) {
  return std::isfinite(params.width) && params.width > 0.0 && params.width * t.max_scale() <= kMaxDeviceCoordinate;
}

// Tests the path's box without the stroke's reach; the width has its own limit in
// stroke_width_usable.
bool path_in_range(const Path& path, const Transform& t) {
  const PathBounds& b = path.bounds();
  return corners_in_range(t, b.left, b.top, b.right, b.bottom);
}

// The device pixels a fill (or, with `stroke`, a stroke) of the path may touch under t: its
// bounds widened by the stroke's reach and a margin for
// anti-aliasing, cut to a target of width x height.
struct DeviceBox {
  // Half-open pixel ranges: right and bottom are one past the last pixel. The default box is
  // empty.
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};
DeviceBox device_box(const PathBounds& b, const Transform& t, const StrokeParams* stroke, double margin, int width,
                     int height) {
  const PathPoint corners[4] = {t.map(b.left, b.top), t.map(b.right, b.top), t.map(b.right, b.bottom),
                                t.map(b.left, b.bottom)};
  double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const PathPoint& p : corners) {
    x0 = nmin(x0, p.x), y0 = nmin(y0, p.y), x1 = nmax(x1, p.x), y1 = nmax(y1, p.y);
  }
  double reach = margin;
  // The miter limit counts whatever the join is, so the box for round or bevel joins may be larger
  // than needed; that costs memory, not pixels. Width 4 at scale 1 with limit 4 and margin 2 gives
  // a reach of 2 + 0.5 x 4 x 4 + 1 = 11.
  if (stroke) {
    // A miter reaches out by its limit, a square cap by √2.
    reach += 0.5 * stroke->width * t.max_scale() * nmax(usable_miter_limit(*stroke), std::sqrt(2.0)) + 1.0;
  }
  DeviceBox box;
  // Rounding goes outward and the cut to the target is made in doubles, before the conversion to
  // int. With x from 10.3 to 20.7 and a reach of 11, left is floor(-0.7) = -1, cut to 0, and right
  // is ceil(31.7) = 32. A path wholly to the left of the target gets right <= 0 and so an empty
  // box.
  box.left = static_cast<int>(nmax(std::floor(x0 - reach), 0.0));
  box.top = static_cast<int>(nmax(std::floor(y0 - reach), 0.0));
  box.right = static_cast<int>(nmin(std::ceil(x1 + reach), static_cast<double>(width)));
  box.bottom = static_cast<int>(nmin(std::ceil(y1 + reach), static_cast<double>(height)));
  return box;
}
DeviceBox device_box(const Path& path, const Transform& t, const StrokeParams* stroke, double margin, int width,
                     int height) {
  return device_box(path.bounds(), t, stroke, margin, width, height);
}

// Margin of the runs' masks beyond the path's box: a pixel of anti-aliasing and one to spare.
constexpr double kRunsMargin = 2.0;

// The number of points the verbs [begin, end) hold.
std::size_t points_of(std::span<const PathVerb> verbs, std::size_t begin, std::size_t end) {
  std::size_t n = 0;
  // These counts must agree with how far emit_path_range advances for the same verbs, or later
  // runs would start at the wrong point.
  for (std::size_t v = begin; v < end; ++v) n += verbs[v] == PathVerb::Cubic ? 3 : verbs[v] == PathVerb::Close ? 0 : 1;
  return n;
}

// The user-space box of a run's points, controls included (nothing for a run without points).
std::optional<PathBounds> run_bounds(const Path& path, const PathRun& run) {
  const auto pts = path.points();
  const std::size_t n = points_of(path.verbs(), run.begin, run.end);
  if (n == 0) return std::nullopt;
  PathBounds b{pts[run.first_point].x, pts[run.first_point].y, pts[run.first_point].x, pts[run.first_point].y};
  // A cubic lies within the hull of its control points, so a box around all of them encloses the
  // curve, if sometimes loosely.
  for (std::size_t i = run.first_point; i < run.first_point + n; ++i) {
    b.left = nmin(b.left, pts[i].x), b.top = nmin(b.top, pts[i].y);
    b.right = nmax(b.right, pts[i].x), b.bottom = nmax(b.bottom, pts[i].y);
  }
  return b;
}

// cairo's own blend of an opaque colour at partial coverage (its span renderer's lerp, with its
// rounding), channel by channel of the native pixel word.
inline std::uint32_t mul_cairo(std::uint32_t x, std::uint32_t a) {
  // Rounds x * a / 255 to the nearest integer without dividing. For x = 200 and a = 128, t =
  // 25727, t >> 8 = 100, and (100 + 25727) >> 8 = 100, the rounding of 100.39. With a = 255 the
  // result is x itself.
  const std::uint32_t t = x * a + 0x7f;
  return ((t >> 8) + t) >> 8;
}
// The same lerp for an opaque source over an 8-bit mask: how a run's coverage is laid over the
// coverage of the runs before it.
inline std::uint8_t fold_cairo(std::uint8_t coverage, std::uint8_t dst) {
  // The second term is at most 255 - coverage, so the sum fits a byte. Coverage 128 over 128 gives
  // 128 + 64 = 192: half of what was still open gets covered.
  return static_cast<std::uint8_t>(coverage + mul_cairo(dst, 255u - coverage));
}
inline std::uint32_t lerp_cairo(std::uint32_t src, std::uint32_t coverage, std::uint32_t dst) {
  std::uint32_t out = 0;
  // The four bytes are treated alike, so the order of the channels in the word does not matter. A
  // source byte of 255 at coverage 128 over 0 gives 128.
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v = mul_cairo((src >> shift) & 0xFF, coverage) + mul_cairo((dst >> shift) & 0xFF, 255 - coverage);
    out |= (v > 255 ? 255 : v) << shift;
  }
  return out;
}

}  // namespace

// The target is held by reference and has to outlive the canvas. Drawing starts with no clip and
// with cairo's identity matrix.
Canvas::Canvas(Pixmap& target) : target_(target) {
  cr_ = cairo_create(target_.cairo_surface());
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  // Marked after the context is gone, so that whoever reads the pixmap next sees the finished
  // drawing.
  target_.mark_dirty();
}

bool Canvas::ok() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

// A cairo error is sticky: the context ignores all later calls. Drawing methods therefore end
// here, where a failed context is swapped for a new one and set up again from state_, so one
// failed shape does not suppress the shapes after it.
void Canvas::recover() {
  if (ok()) return;
  cairo_destroy(cr_);
  cr_ = cairo_create(target_.cairo_surface());
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  apply_clips();
  apply_transform();
}

void Canvas::apply_transform() {
  // A singular matrix would put the cairo context into its error state, so it stays in state_ and
  // cairo keeps the matrix it had.
  if (!state_.usable) return;
  const cairo_matrix_t m = to_cairo(state_.transform);
  cairo_set_matrix(cr_, &m);
}

void Canvas::apply_clips() {
  // Cairo can shrink a clip but not widen it, so going back to an earlier one means resetting and
  // intersecting the whole list anew. The stored paths are in device coordinates, hence the
  // identity matrix while they are emitted.
  cairo_reset_clip(cr_);
  cairo_identity_matrix(cr_);
  for (const auto& clip : state_.clips) {
    emit_path(cr_, *clip);
    cairo_clip(cr_);
  }
  cairo_new_path(cr_);
  apply_transform();
}

// Replaces the transform rather than multiplying onto it. An unusable one is remembered, and
// clip() under it shuts out all drawing.
void Canvas::set_transform(const Transform& t) {
  state_.transform = t;
  state_.usable = transform_usable(t);
  apply_transform();
}

// States live in this stack and not in cairo_save, so they survive the replacement of the context
// in recover(). Clip paths are held through shared pointers, and a saved state does not duplicate
// their points.
void Canvas::save() { saved_.push_back(state_); }

void Canvas::restore() {
  if (saved_.empty()) return;
  // Comparing lengths is enough: since the matching save, clip() can only have appended to the
  // list, so equal length means equal clips and the costly rebuild is skipped. Without a saved
  // state the call does nothing.
  const bool clips_changed = saved_.back().clips.size() != state_.clips.size();
  state_ = std::move(saved_.back());
  saved_.pop_back();
  if (clips_changed) apply_clips();
  apply_transform();
}

bool Canvas::device_bounds_in_range(const Path& path) const { return path_in_range(path, state_.transform); }

// False means that nothing was emitted and the context's path is as it was, so callers can return
// at once.
bool Canvas::apply_path(const Path& path) {
  if (!drawable() || !device_bounds_in_range(path)) return false;
  emit_path(cr_, path);
  return true;
}

void Canvas::clip(const Path& path) {
  if (state_.clipped_out) return;
  // A clip that cannot be represented shuts everything out. Ignoring it would let later drawing
  // spill over areas it was meant to protect.
  if (!state_.usable || !device_bounds_in_range(path)) {
    clip_everything();
    return;
  }
  // The path is fixed in device space under the present transform, so later transform changes, and
  // replays in apply_clips(), leave the clip where it was set.
  auto device = path.transformed(state_.transform);
  if (!device) {
    clip_everything();
    return;
  }
  // Recorded before cairo is told, so if the clip call fails, recover() rebuilds the context with
  // this clip included.
  state_.clips.push_back(std::make_shared<const Path>(std::move(*device)));
  cairo_identity_matrix(cr_);
  emit_path(cr_, *state_.clips.back());
  cairo_clip(cr_);
  apply_transform();
  recover();
}

// Lasts until restore() brings back a state saved before it; setting a transform does not lift it.
void Canvas::clip_everything() { state_.clipped_out = true; }

void Canvas::fill(const Path& path, Rgba8 color) {
  // The alpha test comes first so that an invisible fill does not leave an emitted path in the
  // context.
  if (color.a == 0 || !apply_path(path)) return;
  set_source(cr_, color);
  cairo_fill(cr_);
  recover();
}

void Canvas::fill(const Path& path, const LinearGradient& g) {
  if (!g.is_drawable() || !apply_path(path)) return;
  cairo_pattern_t* pattern = linear_pattern(g);
  if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
  } else {
    // The path is already in the context at this point, and no fill will consume it.
    cairo_new_path(cr_);
  }
  // Cairo holds its own reference once the pattern is the source, so this gives up just the one
  // made here.
  cairo_pattern_destroy(pattern);
  recover();
}

// Emits nothing, so stroke_in_runs can apply the same refusals as stroke() before it builds a
// mask.
bool Canvas::stroke_drawable(const Path& path, Rgba8 color, const StrokeParams& params) const {
  if (color.a == 0 || !stroke_width_usable(params, state_.transform)) return false;
  return drawable() && device_bounds_in_range(path);
}

void Canvas::stroke(const Path& path, Rgba8 color, const StrokeParams& params) {
  if (!stroke_drawable(path, color, params) || !apply_path(path)) return;
  set_source(cr_, color);
  apply_stroke_params(cr_, path, params);
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0.0);
  recover();
}

// Cuts the verbs into runs of at least kRunCommands, ending where a piece begins; the last run may
// be shorter. If the limit were 4 and pieces began at verbs 0, 3, 6 and 9 of 12, the runs would be
// [0, 6) and [6, 12). A piece is not split, since an outline and its holes must share one fill for
// the winding rule to cut the holes out. With no starts given, a Move counts as a piece.
std::vector<PathRun> path_runs(const Path& path, std::span<const std::size_t> piece_starts) {
  const auto verbs = path.verbs();
  std::size_t next_start = 0;
  // The cursor moves forward only, so piece_starts must be in ascending order. A listed start that
  // is not a Move is passed over.
  const auto piece_begins_at = [&](std::size_t v) {
    if (verbs[v] != PathVerb::Move) return false;
    if (piece_starts.empty()) return true;
    while (next_start < piece_starts.size() && piece_starts[next_start] < v) ++next_start;
    return next_start < piece_starts.size() && piece_starts[next_start] == v;
  };
  std::vector<PathRun> runs;
  std::size_t begin = 0, begin_point = 0;
  while (begin < verbs.size()) {
    std::size_t end = begin, end_point = begin_point;
    do {
      end_point += points_of(verbs, end, end + 1);
      ++end;
    } while (end < verbs.size() && !(end - begin >= kRunCommands && piece_begins_at(end)));
    runs.push_back({begin, end, begin_point});
    begin = end, begin_point = end_point;
  }
  return runs;
}

RunsCoverage RunsCoverage::over_box(const Path& path, const Transform& t, const StrokeParams* stroke, int width,
                                    int height) {
  RunsCoverage out;
  out.width_ = width, out.height_ = height;
  const DeviceBox box = device_box(path, t, stroke, kRunsMargin, width, height);
  // An empty box is a valid result, with nothing to paint, and differs from an unavailable one.
  if (box.empty()) return out;
  out.left_ = box.left, out.top_ = box.top, out.right_ = box.right, out.bottom_ = box.bottom;
  // Cairo pads rows to its alignment, so the stride can exceed the box width; a width it cannot
  // handle gives -1, which takes the same exit as a failed allocation.
  out.stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_A8, box.right - box.left);
  try {
    if (out.stride_ <= 0) throw std::bad_alloc();
    out.alpha_.assign(static_cast<std::size_t>(out.stride_) * static_cast<std::size_t>(box.bottom - box.top), 0);
  } catch (const std::bad_alloc&) {
    out.unavailable_ = true;
  }
  return out;
}

RunsCoverage RunsCoverage::to_fold(const Path& path, const Transform& t, const StrokeParams* stroke, int width,
                                   int height) {
  // Gives a zeroed raster over the whole path's box, ready for fold() to gather the results of
  // of_run().
  return over_box(path, t, stroke, width, height);
}

RunsCoverage RunsCoverage::drawn(const Path& path, std::span<const PathRun> runs, const Transform& t,
                                 const StrokeParams* stroke, int width, int height) {
  RunsCoverage out = over_box(path, t, stroke, width, height);
  if (out.unavailable_ || out.empty()) return out;
  // The surface draws straight into alpha_, so the vector must not be resized or moved until the
  // surface is destroyed.
  cairo_surface_t* mask = cairo_image_surface_create_for_data(out.alpha_.data(), CAIRO_FORMAT_A8, out.right_ - out.left_,
                                                              out.bottom_ - out.top_, out.stride_);
  cairo_t* m = coverage_context(mask, out.left_, out.top_, t);
  if (stroke) apply_stroke_params(m, path, *stroke);
  // The runs are filled one after another onto the same mask, so where two overlap their coverages
  // combine as in fold_cairo instead of through one winding count.
  for (const PathRun& run : runs) {
    emit_path_range(m, path, run.begin, run.end, run.first_point);
    if (stroke) cairo_stroke(m);
    else cairo_fill(m);
  }
  // Read before the context and surface are destroyed; an error in an early run is still visible
  // here because it sticks.
  out.unavailable_ = cairo_status(m) != CAIRO_STATUS_SUCCESS || cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS;
  cairo_destroy(m);
  cairo_surface_flush(mask);
  cairo_surface_destroy(mask);
  return out;
}

PaintCoverage RunsCoverage::of_run(const Path& path, const PathRun& run, const Transform& t,
                                   const StrokeParams* stroke, int width, int height) {
  PaintCoverage out;
  // Set even for a run that paints nothing: fold() compares sizes before it looks for emptiness,
  // and a mismatch would make the whole sum unavailable.
  out.width_ = width, out.height_ = height;
  const std::optional<PathBounds> bounds = run_bounds(path, run);
  if (!bounds) return out;
  const DeviceBox box = device_box(*bounds, t, stroke, kRunsMargin, width, height);
  if (box.empty()) return out;
  return PaintCoverage::drawn_in_box(box.left, box.top, box.right, box.bottom, width, height, t, [&](cairo_t* cr) {
    if (stroke) apply_stroke_params(cr, path, *stroke);  // the whole path's rules (its dash count)
    emit_path_range(cr, path, run.begin, run.end, run.first_point);
    if (stroke) cairo_stroke(cr);
    else cairo_fill(cr);
  });
}

// Runs have to be folded in path order, because rounding makes the result depend on it: 100, 100,
// 10 on one pixel gives 161 and then 165, while 10, 100, 100 gives 106 and then 164.
void RunsCoverage::fold(const PaintCoverage& run) {
  if (unavailable_) return;
  // One bad run spoils the sum for good, since a partial mask would lose part of the drawing.
  // paint_runs() then draws the whole path itself.
  if (run.unavailable() || run.width() != width_ || run.height() != height_) {
    unavailable_ = true;
    return;
  }
  if (run.empty() || empty()) return;
  const int x0 = std::max(run.left(), left_), x1 = std::min(run.right(), right_);
  const int y0 = std::max(run.top(), top_), y1 = std::min(run.bottom(), bottom_);
  for (int y = y0; y < y1; ++y) {
    // Both pointers start at the first shared column. If the run's box begins at 40 and this one
    // at 30, c starts at column 0 of its row and d at column 10.
    const std::uint8_t* c = run.row(y) + (x0 - run.left());
    std::uint8_t* d = alpha_.data() + static_cast<std::size_t>(y - top_) * stride_ + (x0 - left_);
    for (int x = 0; x < x1 - x0; ++x)
      if (c[x] != 0) d[x] = fold_cairo(c[x], d[x]);
  }
}

template <class SetSource>
void Canvas::paint_runs(const Path& path, std::span<const std::size_t> piece_starts, const StrokeParams* stroke,
                        const RunsCoverage* made, SetSource source) {
  // The mask covers the path's device box, widened by the stroke's reach and a pixel of
  // anti-aliasing, cut to the target; a mask made apart covers the same.
  const Transform& t = state_.transform;
  RunsCoverage here;
  // Size and availability are all that is compared. The caller must have made the mask from this
  // path, transform and stroke, or other coverage is painted without notice.
  if (!made || made->unavailable() || made->width_ != target_.width() || made->height_ != target_.height()) {
    here = RunsCoverage::drawn(path, path_runs(path, piece_starts), t, stroke, target_.width(), target_.height());
    made = &here;
  }
  if (made->empty() || made->unavailable()) return;
  auto* alpha = const_cast<std::uint8_t*>(made->alpha_.data());  // only read, as a mask
  cairo_surface_t* mask = cairo_image_surface_create_for_data(alpha, CAIRO_FORMAT_A8, made->right_ - made->left_,
                                                              made->bottom_ - made->top_, made->stride_);
  if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
    // Must run before the matrix is reset, since cairo fixes a pattern to the matrix in force when
    // it becomes the source. The mask is in device pixels and needs the identity.
    source();  // under the current transform, where gradients are given
    cairo_identity_matrix(cr_);
    cairo_mask_surface(cr_, mask, made->left_, made->top_);
  }
  cairo_surface_destroy(mask);
  apply_transform();
  recover();
}

void Canvas::fill_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                          Rgba8 color, const RunsCoverage* made) {
  // Paths of up to whole_commands verbs are filled in one go and a ready-made mask is ignored.
  if (path.command_count() <= whole_commands) return fill(path, color);
  if (color.a == 0 || !drawable() || !device_bounds_in_range(path)) return;
  paint_runs(path, piece_starts, nullptr, made, [&] { set_source(cr_, color); });
}

void Canvas::fill_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                          const LinearGradient& g, const RunsCoverage* made) {
  if (path.command_count() <= whole_commands) return fill(path, g);
  if (!g.is_drawable() || !drawable() || !device_bounds_in_range(path)) return;
  cairo_pattern_t* pattern = linear_pattern(g);
  if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS)
    paint_runs(path, piece_starts, nullptr, made, [&] { cairo_set_source(cr_, pattern); });
  cairo_pattern_destroy(pattern);
  cairo_set_source_rgba(cr_, 0, 0, 0, 1);  // drop the reference to the pattern
}

void Canvas::stroke_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                            Rgba8 color, const StrokeParams& params, const RunsCoverage* made) {
  if (path.command_count() <= whole_commands) return stroke(path, color, params);
  // The refusals come before paint_runs(), which does not check the range or the width itself.
  if (!stroke_drawable(path, color, params)) return;
  paint_runs(path, piece_starts, &params, made, [&] { set_source(cr_, color); });
}

void Canvas::draw_pixmap(const Pixmap& image, const Transform& image_to_user, double opacity) {
  if (!drawable() || image.cairo_surface() == nullptr || image.width() <= 0 || image.height() <= 0) return;
  const double alpha = nclamp(opacity, 0.0, 1.0);
  if (alpha <= 0.0) return;
  // Image pixels go to user space first and then to the device; the scale and range limits apply
  // to this product.
  const Transform combined = image_to_user.then(state_.transform);
  if (!combined.is_invertible()) return;
  const double lo = combined.min_scale(), hi = combined.max_scale();
  if (!(lo >= kMinImageScale) || !(hi <= kMaxImageScale)) return;
  if (!corners_in_range(combined, 0.0, 0.0, image.width(), image.height())) return;
  // Drawing still pending on the image has to reach its pixels before they are sampled.
  image.flush();
  const cairo_matrix_t m = to_cairo(combined);
  cairo_set_matrix(cr_, &m);
  cairo_set_source_surface(cr_, image.cairo_surface(), 0.0, 0.0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_NONE);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0.0, 0.0, image.width(), image.height());
  if (alpha >= 1.0) {
    cairo_fill(cr_);
  } else {
    // Cairo has no fill with an opacity, so the image's rectangle becomes a clip and the paint
    // goes through it. That clip cannot be taken back singly, hence the rebuild from the list
    // afterwards.
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    apply_clips();
  }
  cairo_set_source_rgba(cr_, 0, 0, 0, 1);  // drop the reference to the image
  apply_transform();
  recover();
}

// The mask is placed in device pixels: the transform is not applied, and even an unusable one does
// not stop the drawing, but the clips still hold.
void Canvas::fill_coverage(const CoverageMask& mask, int left, int top, Rgba8 color) {
  if (state_.clipped_out || color.a == 0 || mask.width <= 0 || mask.height <= 0) return;
  if (mask.width > 32767 || mask.height > 32767) return;
  // The caller's mask is packed without padding, so it needs width x height bytes; a shorter one
  // is not drawn.
  if (mask.alpha.size() < static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height)) return;
  if (std::abs(static_cast<double>(left)) > kMaxDeviceCoordinate ||
      std::abs(static_cast<double>(top)) > kMaxDeviceCoordinate)
    return;
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, mask.width, mask.height);
  if (cairo_surface_status(a8) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(a8);
    return;
  }
  cairo_surface_flush(a8);
  unsigned char* data = cairo_image_surface_get_data(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  // Copied pixel by pixel because the two row lengths can differ: a mask 5 wide has rows of 5
  // bytes, while cairo's rows take 8.
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      data[static_cast<std::size_t>(y) * stride + x] =
          mask.alpha[static_cast<std::size_t>(y) * mask.width + static_cast<std::size_t>(x)];
  cairo_surface_mark_dirty(a8);
  cairo_identity_matrix(cr_);
  set_source(cr_, color);
  cairo_mask_surface(cr_, a8, left, top);
  cairo_surface_destroy(a8);
  apply_transform();
  recover();
}

PaintCoverage PaintCoverage::rasterize(const Path& path, const Transform& t, const StrokeParams* stroke, int width,
                                       int height) {
  PaintCoverage out;
  // What Canvas::fill and Canvas::stroke refuse paints nothing here either.
  if (!transform_usable(t) || !path_in_range(path, t)) return out;
  if (stroke && !stroke_width_usable(*stroke, t)) return out;
  const DeviceBox box = device_box(path, t, stroke, 2.0, width, height);
  // Refused and off-target drawings come back empty rather than unavailable, so paint_coverage()
  // reports them as done and the caller need not draw them again.
  if (box.empty()) return out;
  return drawn_in_box(box.left, box.top, box.right, box.bottom, width, height, t, [&](cairo_t* cr) {
    emit_path(cr, path);
    if (stroke) {
      apply_stroke_params(cr, path, *stroke);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  });
}

// The box must not be empty, which the callers check. The edges are filled in after success, and
// failure leaves the result marked unavailable. The callback gets a context already set to the
// transform and must not keep it.
PaintCoverage PaintCoverage::drawn_in_box(int left, int top, int right, int bottom, int width, int height,
                                          const Transform& t, const std::function<void(cairo_t*)>& draw) {
  PaintCoverage out;
  out.width_ = width, out.height_ = height;
  out.unavailable_ = true;  // until the raster is drawn
  const int box_w = right - left, box_h = bottom - top;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, box_w);
  if (stride <= 0) return out;
  try {
    out.alpha_.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(box_h), 0);
  } catch (const std::bad_alloc&) {
    return out;
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(out.alpha_.data(), CAIRO_FORMAT_A8, box_w, box_h, stride);
  cairo_t* cr = coverage_context(surface, left, top, t);
  draw(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (!drawn) return out;
  out.unavailable_ = false;
  out.stride_ = stride;
  out.left_ = left, out.top_ = top, out.right_ = right, out.bottom_ = bottom;
  return out;
}

// False means that nothing was painted and the caller has to draw the shape another way; true
// means the work is done, even if there was nothing to paint. Clips are refused because the opaque
// branch writes pixels directly, past cairo's clipping.
bool Canvas::paint_coverage(const PaintCoverage& coverage, Rgba8 color) {
  if (!state_.clips.empty() || state_.clipped_out || coverage.unavailable()) return false;
  // Comes before the size test because an empty coverage from rasterize() may carry no target
  // size.
  if (coverage.empty() || color.a == 0) return true;  // the drawing paints nothing
  if (coverage.width() != target_.width() || coverage.height() != target_.height()) return false;
  const int box_w = coverage.right() - coverage.left();
  if (color.a != 255) {
    // The rasterizer lays a translucent colour through its coverage as a mask does.
    auto* alpha = const_cast<std::uint8_t*>(coverage.row(coverage.top()));  // only read as a mask
    cairo_surface_t* mask = cairo_image_surface_create_for_data(alpha, CAIRO_FORMAT_A8, box_w,
                                                                coverage.bottom() - coverage.top(), coverage.stride());
    cairo_identity_matrix(cr_);
    set_source(cr_, color);
    cairo_mask_surface(cr_, mask, coverage.left(), coverage.top());
    cairo_surface_destroy(mask);
    apply_transform();
    recover();
    return true;
  }
  // Cairo's pending work must be in memory before the pixels are changed behind its back, and the
  // marking after the loop tells it that they were.
  target_.flush();
  const std::uint32_t src = Pixmap::pack(color);
  for (int y = coverage.top(); y < coverage.bottom(); ++y) {
    const std::uint8_t* c = coverage.row(y);
    // The stride counts bytes, so it is added before the cast; the left edge counts pixels and is
    // added after it.
    auto* row = reinterpret_cast<std::uint32_t*>(target_.data() + static_cast<std::size_t>(y) * target_.stride()) +
                coverage.left();
    for (int x = 0; x < box_w; ++x) {
      const std::uint32_t a = c[x];
      if (a == 0) continue;
      // Full coverage stores the colour word as it is; partial coverage blends with cairo's
      // rounding, to match what a cairo fill of the shape would give.
      row[x] = a == 255 ? src : lerp_cairo(src, a, row[x]);
    }
  }
  target_.mark_dirty();
  return true;
}

}  // namespace vantrel
