// Canvas: the drawing context over one Pixmap (a cairo context behind a wall that
// keeps NaN, bad matrices, bad dashes and out-of-range coordinates away from cairo,
// whose errors are sticky). Anti-aliased, source-over, non-zero winding throughout.
// PaintCoverage: the coverage of one fill or stroke made apart (on any thread), which a
// Canvas then lays with the pixels the drawing itself would have given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "render/paint/paint.h"
#include "render/paint/path.h"
#include "render/paint/pixmap.h"
#include "render/paint/transform.h"

struct _cairo;

namespace vantrel {

// An 8-bit coverage (alpha) grid in device pixels, row-major, `width` values a row.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width × height values, 0 = none, 255 = full
};

// The coverage one fill or stroke paints, rasterized apart from any canvas (so on any thread) into
// an 8-bit raster over the pixels the drawing may reach, placed at the target's own pixel
// coordinates (whole pixels apart), so that the coverage is exactly the one the drawing itself
// computes there.
class PaintCoverage {
 public:
  // The coverage of a fill (`stroke` null) or a stroke of the path under `transform` on a target
  // of width x height without a clip. Empty when that drawing paints nothing; unavailable when
  // its raster cannot be had (the caller then draws the path itself).
  static PaintCoverage rasterize(const Path& path, const Transform& transform, const StrokeParams* stroke,
                                 int width, int height);

  bool empty() const { return right_ <= left_ || bottom_ <= top_; }
  bool unavailable() const { return unavailable_; }
  // The target's size; pixels outside [left, right) x [top, bottom) have no coverage.
  int width() const { return width_; }
  int height() const { return height_; }
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  // Coverage of the pixels left() .. right() - 1 of target row y (top() <= y < bottom()).
  const std::uint8_t* row(int y) const { return alpha_.data() + static_cast<std::size_t>(y - top_) * stride_; }
  int stride() const { return stride_; }
  // The bytes its raster holds.
  std::size_t byte_size() const { return alpha_.size(); }

 private:
  friend class RunsCoverage;
  // The coverage `draw` paints on a raster over [left, right) x [top, bottom) of the target;
  // unavailable when the raster cannot be had or cairo fails.
  static PaintCoverage drawn_in_box(int left, int top, int right, int bottom, int width, int height,
                                    const Transform& transform, const std::function<void(_cairo*)>& draw);
  std::vector<std::uint8_t> alpha_;
  int stride_ = 0, width_ = 0, height_ = 0;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool unavailable_ = false;
};

// The runs a long path is painted in by Canvas::fill_in_runs and stroke_in_runs: whole pieces
// (`piece_starts`, as there), each run grown until it holds kRunCommands commands.
inline constexpr std::size_t kRunCommands = 128;
struct PathRun {
  std::size_t begin = 0, end = 0;  // the verbs [begin, end)
  std::size_t first_point = 0;     // index in points() of the first verb's first point
};
std::vector<PathRun> path_runs(const Path& path, std::span<const std::size_t> piece_starts);

// The coverage mask of a long path's fill or stroke painted in runs (each run's coverage laid over
// the runs before it), over the device pixels the paint may reach on a target of width x height.
// It is made either run after run, as the canvas makes it, or from the runs' coverages made apart
// (on any threads) and folded in run order: the mask is the same to the byte.
class RunsCoverage {
 public:
  // Every run drawn in turn. Unavailable when the mask cannot be had or cairo fails.
  static RunsCoverage drawn(const Path& path, std::span<const PathRun> runs, const Transform& transform,
                            const StrokeParams* stroke, int width, int height);
  // An empty mask over the same pixels, for fold().
  static RunsCoverage to_fold(const Path& path, const Transform& transform, const StrokeParams* stroke, int width,
                              int height);
  // The coverage of one run alone (of the whole `path`, whose stroke rules it follows), on the pixels
  // that run may reach.
  static PaintCoverage of_run(const Path& path, const PathRun& run, const Transform& transform,
                              const StrokeParams* stroke, int width, int height);
  // Lays the next run's coverage over the mask as the rasterizer lays it when it draws the run
  // onto the mask. An unavailable coverage makes the mask unavailable.
  void fold(const PaintCoverage& run);

  bool unavailable() const { return unavailable_; }
  bool empty() const { return right_ <= left_ || bottom_ <= top_; }

 private:
  friend class Canvas;
  static RunsCoverage over_box(const Path& path, const Transform& transform, const StrokeParams* stroke, int width,
                               int height);
  std::vector<std::uint8_t> alpha_;  // cairo's A8 rows over [left, right) x [top, bottom)
  int stride_ = 0, width_ = 0, height_ = 0;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool unavailable_ = false;
};

// Chosen limits that bound the rasterizer's work: paths whose device-space bounds
// leave ±kMaxDeviceCoordinate pixels are left out (cairo's fixed-point range is
// about ±8.3 million), and a dash array that would need more than kMaxDashCount
// dashes along the path is refused, which strokes the line solid.
inline constexpr double kMaxDeviceCoordinate = 4.0e6;
inline constexpr double kMaxDashCount = 200000.0;

// Usage, for an element drawn in page points at s pixels per point, rotated about
// its centre (cx, cy):
//   Canvas canvas(pixmap);
//   canvas.set_transform(Transform::rotate_about(deg, cx, cy).then(Transform::scale(s)));
//   canvas.fill(body, color_at_opacity(fill, opacity));
//   canvas.save(); canvas.clip(body); canvas.draw_pixmap(photo, place, 1.0); canvas.restore();
//
// Every drawing call either draws or silently draws nothing; none fails, and the
// Canvas never leaves cairo in an error state (ok() stays true).
class Canvas {
 public:
  explicit Canvas(Pixmap& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Pixmap& target() { return target_; }

  // ---- State ----
  // The user-to-device transform for later calls. A matrix that is not finite or
  // not invertible is kept as "unusable": drawing calls then draw nothing until a
  // usable transform is set or a saved state restored.
  void set_transform(const Transform& t);
  const Transform& transform() const { return state_.transform; }
  // Push / pop transform and clip. restore() without a matching save() does nothing.
  void save();
  void restore();

  // Intersect the clip with the path's inside (non-zero winding, anti-aliased) under
  // the current transform. A path that cannot be used (unusable transform, out of
  // range) clips everything away: the caller asked for a clip it could not get.
  void clip(const Path& path);
  void clip_everything();

  // ---- Painting under the current transform (colours straight alpha, final alpha) ----
  void fill(const Path& path, Rgba8 color);
  // Falls back to nothing when the gradient is not drawable; callers that want the
  // solid colour instead check LinearGradient::is_drawable first.
  void fill(const Path& path, const LinearGradient& gradient);
  // Refused dash arrays (invalid, or too many dashes) stroke solid; a width that is
  // not finite and positive, or too wide on the device, strokes nothing.
  void stroke(const Path& path, Rgba8 color, const StrokeParams& params);

  // Long paths (thousands of glyph contours), painted as fill() and stroke() would
  // paint them at a cost linear in the path (cairo's single fill or stroke of such a
  // path is not). A path of at most `whole_commands` commands goes straight to
  // fill() or stroke(), pixel for pixel. A longer one is rasterized a run of pieces
  // at a time into one coverage mask, which is then composited once: where runs
  // overlap the paint still counts once (a semi-transparent paint does not darken
  // there), and pixels differ from one fill or stroke only at partial coverage where
  // runs meet. `piece_starts` are the increasing command indices, each at a move,
  // where a piece begins: a piece is never split, so a glyph's counters stay with
  // its outline. Empty: every sub-path is a piece.
  // `made`, when given, is the runs' mask already made apart for this path, the current transform
  // and this target (RunsCoverage); the paint is then laid through it, pixel for pixel as if made
  // here. An unavailable one is made again here.
  void fill_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                    Rgba8 color, const RunsCoverage* made = nullptr);
  void fill_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                    const LinearGradient& gradient, const RunsCoverage* made = nullptr);
  void stroke_in_runs(const Path& path, std::span<const std::size_t> piece_starts, std::size_t whole_commands,
                      Rgba8 color, const StrokeParams& params, const RunsCoverage* made = nullptr);

  // Draws a premultiplied pixmap: image pixel (i, j) goes to image_to_user(i, j),
  // then through the current transform. Bilinear filtering, no edge extension,
  // source-over at `opacity` (0..1). Nothing when the combined matrix is unusable or
  // stretches beyond the chosen range 1e-6 to 1e6.
  void draw_pixmap(const Pixmap& image, const Transform& image_to_user, double opacity = 1.0);

  // Lays a solid colour through a coverage as the fill or stroke it was rasterized from would have
  // painted it on this canvas: an opaque colour by the rasterizer's own blend, any other through
  // it as a mask. Only on a canvas without a clip whose target has the coverage's size, and for a
  // coverage that is not unavailable: otherwise nothing is painted and false is returned, so the
  // caller draws the path itself.
  bool paint_coverage(const PaintCoverage& coverage, Rgba8 color);

  // Composites a straight colour through a coverage mask placed at device pixel
  // (left, top), ignoring the current transform but honouring the clip.
  void fill_coverage(const CoverageMask& mask, int left, int top, Rgba8 color);

  // True while cairo reports no error (kept true by the checks above).
  bool ok() const;

 private:
  // The whole drawing state lives here, not in cairo's save stack, so that a
  // context can be rebuilt if cairo ever reports an error.
  struct State {
    Transform transform;
    bool usable = true;
    bool clipped_out = false;                          // clip_everything() or a refused clip
    std::vector<std::shared_ptr<const Path>> clips;    // device-space clip paths, in order
  };
  bool apply_path(const Path& path);  // false when the path may not reach cairo
  bool stroke_drawable(const Path& path, Rgba8 color, const StrokeParams& params) const;
  // The runs' coverage (of fills, or of strokes when `stroke` is given) on a mask
  // over the target, composited through the source set by `set_source`.
  template <class SetSource>
  void paint_runs(const Path& path, std::span<const std::size_t> piece_starts, const StrokeParams* stroke,
                  const RunsCoverage* made, SetSource source);
  void apply_transform();
  void apply_clips();
  bool device_bounds_in_range(const Path& path) const;
  bool drawable() const { return state_.usable && !state_.clipped_out; }
  void recover();  // rebuilds the cairo context after an error, state re-applied

  Pixmap& target_;
  _cairo* cr_ = nullptr;
  State state_;
  std::vector<State> saved_;
};

}  // namespace vantrel
