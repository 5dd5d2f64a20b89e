/*
 * Turns a wanted shape into a GLFW cursor through a table indexed by ShownCursor. create fills the
 * table, partly with GLFW's standard shapes and partly with bitmaps from draw_cursor, which tests
 * each pixel centre against ink and then adds a rim. In the frame loop, shown_cursor picks one
 * shape and show applies it only on a change. destroy must run before GLFW is terminated.
 */
#include "app/shell/cursor_set.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

struct P {
  float x, y;
};

float dot(P a, P b) { return a.x * b.x + a.y * b.y; }

// Distance from p to the segment a-b.
float segment_distance(P p, P a, P b) {
  P ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  // The projection of p onto the line, clamped to the segment's ends. The 1e-6 floor avoids
  // dividing by zero when a and b coincide; t is then 0 and the result is the distance to a.
  float t = std::clamp(dot(ap, ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
  return std::sqrt(dx * dx + dy * dy);
}

// In an arrow arm pointing along unit d from the centre: a shaft, then a head at its tip.
bool in_arm(P p, P d, float unit) {
  float t = dot(p, d);
  // With d of unit length, t is the distance along the arm and s the distance from its axis.
  // Points behind the centre have a negative t and fail both tests, so a two-way arrow needs two
  // arms.
  float s = std::fabs(p.x * d.y - p.y * d.x);
  const float shaft_end = 8.0f * unit, tip = 13.0f * unit;
  if (t >= 0.0f && t <= shaft_end && s <= 1.2f * unit) return true;
  // The head narrows evenly to its tip: at unit 1 its half-width is 4.5 at t = 8 and 0.9 at t =
  // 12.
  return t >= shaft_end && t <= tip && s <= (tip - t) * 0.9f;
}

// The shape's mask (true: ink) at pixel centre p relative to the bitmap's centre.
bool ink(DrawnCursor shape, P p, float unit) {
  // One over the square root of two, which keeps diagonal directions at unit length. Y grows
  // downward, so {r, r} points to the lower right.
  const float r = 0.70710678f;
  switch (shape) {
    case DrawnCursor::ResizeNWSE: return in_arm(p, {r, r}, unit) || in_arm(p, {-r, -r}, unit);
    case DrawnCursor::ResizeNESW: return in_arm(p, {r, -r}, unit) || in_arm(p, {-r, r}, unit);
    case DrawnCursor::Move:
      return in_arm(p, {1, 0}, unit) || in_arm(p, {-1, 0}, unit) || in_arm(p, {0, 1}, unit) || in_arm(p, {0, -1}, unit);
    case DrawnCursor::OpenHand:
    case DrawnCursor::Grabbing: {
      // A palm with four fingers (long when open, curled when grabbing) and a thumb.
      bool open = shape == DrawnCursor::OpenHand;
      // Back to the 32-pixel design grid, so the hand's measurements below hold at every size.
      P q{p.x / unit, p.y / unit};
      if (q.x >= -6.2f && q.x <= 6.2f && q.y >= -0.5f && q.y <= 7.5f) return true;
      float top = open ? -9.0f : -3.5f;
      // Each finger runs down to y = 2, inside the palm that starts at -0.5, so the two join
      // without a gap.
      for (int i = 0; i < 4; ++i) {
        // Axes at -4.8, -1.6, 1.6 and 4.8; a half-width of 1.05 leaves 1.1 between neighbours.
        float fx = -4.8f + 3.2f * static_cast<float>(i);
        float tip = top + (i == 0 || i == 3 ? 1.5f : 0.0f);
        // Fingers narrower than their spacing, so the white rim shows between them.
        if (segment_distance(q, {fx, tip}, {fx, 2.0f}) <= 1.05f) return true;
      }
      P thumb_tip = open ? P{-10.0f, -1.0f} : P{-8.0f, 1.5f};
      return segment_distance(q, thumb_tip, {-5.5f, 5.0f}) <= 1.2f;
    }
  }
  return false;
}

}  // namespace

CursorBitmap draw_cursor(DrawnCursor shape, int size) {
  size = std::max(size, 16);
  float unit = static_cast<float>(size) / 32.0f;
  CursorBitmap out;
  out.size = size;
  out.hot_x = out.hot_y = size / 2;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size);
  // Pixel centres lie on half steps, so at size 32 the offsets run from -15.5 to 15.5, even about
  // the centre.
  float c = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      mask[static_cast<std::size_t>(y) * size + x] =
          ink(shape, {static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c}, unit) ? 1 : 0;
  // White rim: transparent pixels next to ink (within the rim width) turn white.
  int rim = std::max(1, static_cast<int>(std::lround(unit)));
  out.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      if (mask[static_cast<std::size_t>(y) * size + x]) {
        px[0] = px[1] = px[2] = 0;
        px[3] = 255;
        continue;
      }
      // The search reads the mask, not the output, so the rim cannot grow out of itself. Its reach
      // follows the size: 48 pixels give a unit of 1.5 and a rim of 2.
      bool near = false;
      for (int dy = -rim; dy <= rim && !near; ++dy)
        for (int dx = -rim; dx <= rim && !near; ++dx) {
          int nx = x + dx, ny = y + dy;
          // The bounds are tested before the index is formed, so an edge pixel neither reads
          // outside the mask nor wraps into another row.
          near = nx >= 0 && ny >= 0 && nx < size && ny < size && mask[static_cast<std::size_t>(ny) * size + nx];
        }
      if (near) px[0] = px[1] = px[2] = px[3] = 255;
    }
  }
  return out;
}

ShownCursor shown_cursor(std::optional<CanvasCursor> canvas, ImGuiMouseCursor imgui) {
  if (canvas) {
    switch (*canvas) {
      case CanvasCursor::Arrow: return ShownCursor::Arrow;
      case CanvasCursor::PointingHand: return ShownCursor::PointingHand;
      case CanvasCursor::ResizeEW: return ShownCursor::ResizeEW;
      case CanvasCursor::ResizeNWSE: return ShownCursor::ResizeNWSE;
      case CanvasCursor::ResizeNS: return ShownCursor::ResizeNS;
      case CanvasCursor::ResizeNESW: return ShownCursor::ResizeNESW;
      case CanvasCursor::Move: return ShownCursor::Move;
      case CanvasCursor::OpenHand: return ShownCursor::OpenHand;
      case CanvasCursor::Grabbing: return ShownCursor::Grabbing;
    }
  }
  switch (imgui) {
    case ImGuiMouseCursor_None: return ShownCursor::Hidden;
    case ImGuiMouseCursor_TextInput: return ShownCursor::TextInput;
    case ImGuiMouseCursor_ResizeAll: return ShownCursor::Move;
    case ImGuiMouseCursor_ResizeNS: return ShownCursor::ResizeNS;
    case ImGuiMouseCursor_ResizeEW: return ShownCursor::ResizeEW;
    case ImGuiMouseCursor_ResizeNESW: return ShownCursor::ResizeNESW;
    case ImGuiMouseCursor_ResizeNWSE: return ShownCursor::ResizeNWSE;
    case ImGuiMouseCursor_Hand: return ShownCursor::PointingHand;
    default: return ShownCursor::Arrow;
  }
}

void CursorSet::create(float scale) {
  auto standard = [&](ShownCursor s, int shape) { cursors_[static_cast<std::size_t>(s)] = glfwCreateStandardCursor(shape); };
  standard(ShownCursor::Arrow, GLFW_ARROW_CURSOR);
  standard(ShownCursor::TextInput, GLFW_IBEAM_CURSOR);
  standard(ShownCursor::PointingHand, GLFW_HAND_CURSOR);
  standard(ShownCursor::ResizeEW, GLFW_HRESIZE_CURSOR);
  standard(ShownCursor::ResizeNS, GLFW_VRESIZE_CURSOR);
  // A scale of 1.25 gives 40 pixels, and 5 would give 160 but is held to 128; a scale of zero or
  // below counts as 1.
  int size = std::clamp(static_cast<int>(std::lround(32.0f * (scale > 0.0f ? scale : 1.0f))), 16, 128);
  const std::pair<ShownCursor, DrawnCursor> drawn[] = {{ShownCursor::ResizeNWSE, DrawnCursor::ResizeNWSE},
                                                       {ShownCursor::ResizeNESW, DrawnCursor::ResizeNESW},
                                                       {ShownCursor::Move, DrawnCursor::Move},
                                                       {ShownCursor::OpenHand, DrawnCursor::OpenHand},
                                                       {ShownCursor::Grabbing, DrawnCursor::Grabbing}};
  for (auto [shown, shape] : drawn) {
    CursorBitmap bitmap = draw_cursor(shape, size);
    // The image only points into this pass's bitmap, which is enough because GLFW copies the
    // pixels before glfwCreateCursor returns.
    GLFWimage image{bitmap.size, bitmap.size, bitmap.rgba.data()};
    cursors_[static_cast<std::size_t>(shown)] = glfwCreateCursor(&image, bitmap.hot_x, bitmap.hot_y);
  }
}

void CursorSet::show(GLFWwindow* window, ShownCursor shape) {
  // While shown_ is empty this never matches, so the first call always reaches GLFW.
  if (shown_ == shape) return;
  shown_ = shape;
  if (shape == ShownCursor::Hidden) {
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
    return;
  }
  // Needed after Hidden, since setting a cursor object does not bring a hidden pointer back.
  glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
  // A cursor the system could not make shows as the arrow (null is the default cursor).
  glfwSetCursor(window, cursors_[static_cast<std::size_t>(shape)]);
}

void CursorSet::destroy() {
  for (GLFWcursor*& c : cursors_) {
    if (c) glfwDestroyCursor(c);
    // Cleared so that a second destroy finds nothing to free.
    c = nullptr;
  }
  // Forgets the last shape; otherwise a show after a new create could return early and leave the
  // new cursor unset.
  shown_.reset();
}

}  // namespace vantrel
