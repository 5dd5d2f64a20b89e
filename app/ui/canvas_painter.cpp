/*
 * Turns a list of canvas primitives into ImGui draw commands, in list order, so later primitives
 * cover earlier ones. The replay loop dispatches on each primitive's kind, and the helpers handle
 * strokes, textured meshes and text. The loop also tracks which blend mode the recorded commands
 * have reached and switches it only where textured and plain primitives meet. Nothing reaches
 * OpenGL here: the draw list is rendered later.
 */
#include "app/ui/canvas_painter.h"

#include <GL/gl.h>

#include <cmath>

#include "app/ui/interface_fonts.h"

namespace vantrel::ui {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

ImVec2 v(Vec2f p) { return {p.x, p.y}; }
ImU32 col(Rgba8 c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImTextureID tex_id(const TextureHandle& t) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t->handle()));
}

// Recorded as a draw-list callback because the blend has to change between draw commands at render
// time; calling glBlendFunc while the list is being built would have no effect on them.
void premultiplied_blend(const ImDrawList*, const ImDrawCmd*) { glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// ImGui strokes a rectangle centred on its edge inset by half a pixel; the offset here
// puts the line inside, centred on or outside the edge as asked.
void stroke_rect(ImDrawList* d, const CanvasPrim& p) {
  // With a thickness of 2 and a box from 10 to 20, Inside gives an offset of 1: the path runs from
  // 11 to 19 and the line covers 10 to 12 and 18 to 20. Outside gives -1, so the path grows to 9
  // and 21.
  float t = p.thickness;
  float off = p.placement == StrokePlacement::Inside ? t * 0.5f : p.placement == StrokePlacement::Outside ? -t * 0.5f : 0.0f;
  ImVec2 a(p.rect.min.x + off, p.rect.min.y + off), b(p.rect.max.x - off, p.rect.max.y - off);
  if (b.x < a.x || b.y < a.y) {
    // A line inside the edge that is wider than the box covers all of it.
    d->AddRectFilled(v(p.rect.min), v(p.rect.max), col(p.color), p.rounding);
    return;
  }
  // The corner radius follows the moved path, smaller inside and larger outside, which keeps the
  // corners concentric with the box. A square box stays square even when the path moves outwards.
  float rounding = p.rounding > 0.0f ? std::fmax(p.rounding - off, 0.0f) : 0.0f;
  d->PathRect(a, b, rounding);
  d->PathStroke(col(p.color), ImDrawFlags_Closed, t);
}

void image_mesh(ImDrawList* d, const CanvasPrim& p) {
  std::size_t n = p.points.size();
  // Each point needs its own texture coordinate, and fewer than three points enclose no area.
  if (n < 3 || p.uvs.size() != n) return;
  ImU32 c = col(p.color);
  // Four points are always taken as the corners of a quad in order, never as a centre with a ring
  // of three.
  if (n == 4) {
    d->AddImageQuad(tex_id(p.texture), v(p.points[0]), v(p.points[1]), v(p.points[2]), v(p.points[3]), v(p.uvs[0]),
                    v(p.uvs[1]), v(p.uvs[2]), v(p.uvs[3]), c);
    return;
  }
  // A fan: the centre first, then the ring, closed back to its first point.
  std::size_t ring = n - 1;
  // Five points make a ring of 4: 5 vertices and 12 indices. PrimReserve needs the exact counts,
  // since the writes below fill the reserved space without checking it.
  d->PushTextureID(tex_id(p.texture));
  d->PrimReserve(static_cast<int>(ring * 3), static_cast<int>(n));
  // Read after PrimReserve, which may restart the numbering at 0 when 16-bit indices would
  // overflow, and before PrimWriteVtx, which advances it.
  auto base = static_cast<ImDrawIdx>(d->_VtxCurrentIdx);
  for (std::size_t i = 0; i < n; ++i) d->PrimWriteVtx(v(p.points[i]), v(p.uvs[i]), c);
  for (std::size_t i = 0; i < ring; ++i) {
    d->PrimWriteIdx(base);
    d->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    // The modulo closes the fan: with a ring of 4, the last triangle uses base, base + 4 and base
    // + 1.
    d->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % ring));
  }
  d->PopTextureID();
}

// The regular interface face nearest at or above `size` (else the largest), so that text
// at a zoomed size is scaled as little as possible from its atlas and stays sharp.
ImFont* face_for_size(float size) {
  // For a size of 20 and faces of 16, 22 and 30 this picks 22; for 40 it picks 30. Faces that are
  // not loaded are skipped, and with none at all ImGui's current font is used.
  const InterfaceFonts& f = interface_fonts();
  ImFont* above = nullptr;
  ImFont* largest = nullptr;
  for (ImFont* font : {f.tiny, f.small, f.label, f.note, f.body, f.medium, f.large}) {
    if (!font) continue;
    if (!largest || font->FontSize > largest->FontSize) largest = font;
    if (font->FontSize >= size && (!above || font->FontSize < above->FontSize)) above = font;
  }
  if (above) return above;
  return largest ? largest : ImGui::GetFont();
}

void text(ImDrawList* d, const CanvasPrim& p) {
  ImFont* font = face_for_size(p.font_size);
  if (!font || p.text.empty()) return;
  const char* begin = p.text.c_str();
  const char* end = begin + p.text.size();
  // Measured at the drawn size, not the face's own, so that p0 is the centre of the text as it
  // appears.
  ImVec2 size = font->CalcTextSizeA(p.font_size, FLT_MAX, 0.0f, begin, end);
  d->AddText(font, p.font_size, ImVec2(p.p0.x - size.x * 0.5f, p.p0.y - size.y * 0.5f), col(p.color), begin, end);
}

// An image without a texture counts as plain: it draws nothing and must not switch the blend.
bool textured(const CanvasPrim& p) {
  return (p.kind == CanvasPrim::Kind::Image || p.kind == CanvasPrim::Kind::ImageMesh) && p.texture;
}

}  // namespace

void replay_canvas_display_list(ImDrawList* d, const CanvasDisplayList& list) {
  bool premultiplied = false;
  for (const CanvasPrim& p : list) {
    // Runs of textured primitives share one pair of blend callbacks.
    if (textured(p) != premultiplied) {
      // A fill, two images and a text record two callbacks, one before the first image and one
      // before the text. ImDrawCallback_ResetRenderState is a marker on which the renderer backend
      // restores its whole state, the normal blend included.
      d->AddCallback(premultiplied ? ImDrawCallback_ResetRenderState : premultiplied_blend, nullptr);
      premultiplied = !premultiplied;
    }
    switch (p.kind) {
      // The new clip is intersected with the current one, so nested clips can only shrink. The
      // list has to pair each PushClip with a PopClip.
      case CanvasPrim::Kind::PushClip: d->PushClipRect(v(p.rect.min), v(p.rect.max), true); break;
      case CanvasPrim::Kind::PopClip: d->PopClipRect(); break;
      case CanvasPrim::Kind::FillRect: d->AddRectFilled(v(p.rect.min), v(p.rect.max), col(p.color), p.rounding); break;
      case CanvasPrim::Kind::StrokeRect: stroke_rect(d, p); break;
      case CanvasPrim::Kind::FillPolygon:
        // The cast below relies on Vec2f having the layout of ImVec2, two floats x and y; a field
        // added to Vec2f would break it here and in the polyline.
        if (p.points.size() >= 3)
          d->AddConvexPolyFilled(reinterpret_cast<const ImVec2*>(p.points.data()), static_cast<int>(p.points.size()),
                                 col(p.color));
        break;
      case CanvasPrim::Kind::StrokePolyline:
        if (p.points.size() >= 2)
          d->AddPolyline(reinterpret_cast<const ImVec2*>(p.points.data()), static_cast<int>(p.points.size()),
                         col(p.color), p.closed ? ImDrawFlags_Closed : ImDrawFlags_None, p.thickness);
        break;
      case CanvasPrim::Kind::Line:
        d->PathLineTo(v(p.p0));
        d->PathLineTo(v(p.p1));
        d->PathStroke(col(p.color), ImDrawFlags_None, p.thickness);
        break;
      case CanvasPrim::Kind::Bezier: d->AddBezierQuadratic(v(p.p0), v(p.p1), v(p.p2), col(p.color), p.thickness); break;
      case CanvasPrim::Kind::FillCircle: d->AddCircleFilled(v(p.p0), p.radius, col(p.color)); break;
      case CanvasPrim::Kind::StrokeCircle:
        // The arc stops one step short of the full turn: 47 segments give 48 distinct points, and
        // the closed stroke adds the last segment without doubling the first point.
        d->PathArcTo(v(p.p0), p.radius, 0.0f, kTwoPi * (1.0f - 1.0f / 48.0f), 47);
        d->PathStroke(col(p.color), ImDrawFlags_Closed, p.thickness);
        break;
      case CanvasPrim::Kind::Image:
        if (p.texture) d->AddImage(tex_id(p.texture), v(p.rect.min), v(p.rect.max), v(p.uv0), v(p.uv1), col(p.color));
        break;
      case CanvasPrim::Kind::ImageMesh:
        if (p.texture) image_mesh(d, p);
        break;
      case CanvasPrim::Kind::Text: text(d, p); break;
    }
  }
  // A list that ends on an image would otherwise leave the premultiplied blend on for whatever is
  // drawn next.
  if (premultiplied) d->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

}  // namespace vantrel::ui
