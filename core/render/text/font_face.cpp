/*
 * Turns font bytes into shared, read-only metrics and answers glyph queries through FreeType.
 * Parsing opens a temporary FreeType face, copies out what it needs and closes it; the first glyph
 * query on a thread opens another face over the same bytes and caches it in thread-local storage.
 * The record behind the handles carries an id that the caches look up, and its destruction bumps a
 * counter that tells them to sweep.
 */
#include "render/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <string>

namespace vantrel {

namespace {

// Bumped whenever a parsed face is released, so that the per-thread caches know
// when to look for FreeType faces they can close.
std::atomic<std::uint64_t> g_faces_released{0};
// Ids are not reused the way addresses are, so a cache entry left from a destroyed face cannot
// match a new one allocated in the same place.
std::atomic<std::uint64_t> g_next_face_id{1};

std::string freetype_error_text(FT_Error error) {
  const char* text = FT_Error_String(error);
  if (text && *text) return text;
  return "FreeType error " + std::to_string(static_cast<int>(error));
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<const void> keep_alive;  // owner of `bytes`; null for static bytes
  std::span<const std::uint8_t> bytes;
  int face_index = 0;
  int ascent = 0;
  int descent = 0;
  std::string family;
  std::uint64_t id = 0;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  // The last strong reference is gone by the time this runs, so a thread that sees the new count
  // also finds its weak owner expired.
  ~Impl() { g_faces_released.fetch_add(1, std::memory_order_release); }
};

namespace {

// The FreeType faces this thread has opened, one per parsed face it has used.
class ThreadFaces {
 public:
  ThreadFaces() = default;
  ThreadFaces(const ThreadFaces&) = delete;
  ThreadFaces& operator=(const ThreadFaces&) = delete;
  ~ThreadFaces() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and
    // closing them afterwards would touch freed memory.
    for (Entry& e : entries_) FT_Done_Face(e.face);
    if (library_) FT_Done_FreeType(library_);
  }

  FT_Library library() {
    if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    return library_;
  }

  // This thread's FreeType face for `impl`, opened on first use; null if it cannot be opened.
  FT_Face face_for(const std::shared_ptr<const FontFace::Impl>& impl) {
    // The count is read before the sweep, so a face released meanwhile leaves a difference that
    // triggers another sweep on the next call.
    const std::uint64_t released = g_faces_released.load(std::memory_order_acquire);
    if (released != seen_released_) {
      close_released();
      seen_released_ = released;
    }
    for (const Entry& e : entries_)
      if (e.id == impl->id) return e.face;
    FT_Library lib = library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), impl->face_index,
                           &face) != 0)
      return nullptr;
    // The bytes are held strongly but the record only weakly; a strong reference here would keep
    // the owner from expiring, and the face would stay open until the thread ends.
    entries_.push_back(Entry{impl->id, face, impl->keep_alive, impl});
    return face;
  }

 private:
  struct Entry {
    std::uint64_t id;
    FT_Face face;
    std::shared_ptr<const void> bytes;  // keeps the memory FreeType reads alive until FT_Done_Face
    std::weak_ptr<const FontFace::Impl> owner;
  };

  // Runs only from a glyph query, so an idle thread keeps its faces and their bytes until it asks
  // again or exits.
  void close_released() {
    std::erase_if(entries_, [](Entry& e) {
      if (!e.owner.expired()) return false;
      FT_Done_Face(e.face);
      return true;
    });
  }

  FT_Library library_ = nullptr;
  std::vector<Entry> entries_;
  std::uint64_t seen_released_ = 0;
};

ThreadFaces& thread_faces() {
  thread_local ThreadFaces faces;
  return faces;
}

// With FT_LOAD_NO_SCALE, outlines and advances come back in whole font units rather than
// fixed-point pixels, so the results are cast without shifting.
constexpr FT_Int32 kUnscaledLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

struct DecomposeState {
  std::vector<OutlineCurve>* curves;
  // FreeType's callbacks tell only where a segment goes; the pen remembers where it starts.
  OutlinePoint pen;
};

OutlinePoint to_point(const FT_Vector* v) { return {static_cast<float>(v->x), static_cast<float>(v->y)}; }

// Emits no curve: FT_Outline_Decompose itself closes the previous contour with a line to its
// start. A nonzero return from these callbacks would abort the walk.
int on_move(const FT_Vector* to, void* user) {
  static_cast<DecomposeState*>(user)->pen = to_point(to);
  return 0;
}
int on_line(const FT_Vector* to, void* user) {
  auto* s = static_cast<DecomposeState*>(user);
  OutlineCurve c;
  c.verb = OutlineVerb::Line;
  c.p[0] = s->pen;
  c.p[1] = to_point(to);
  s->curves->push_back(c);
  s->pen = c.p[1];
  return 0;
}
int on_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* s = static_cast<DecomposeState*>(user);
  OutlineCurve c;
  c.verb = OutlineVerb::Quad;
  c.p[0] = s->pen;
  c.p[1] = to_point(control);
  c.p[2] = to_point(to);
  s->curves->push_back(c);
  s->pen = c.p[2];
  return 0;
}
int on_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<DecomposeState*>(user);
  OutlineCurve c;
  c.verb = OutlineVerb::Cubic;
  c.p[0] = s->pen;
  c.p[1] = to_point(c1);
  c.p[2] = to_point(c2);
  c.p[3] = to_point(to);
  s->curves->push_back(c);
  s->pen = c.p[3];
  return 0;
}

}  // namespace

Result<FontFace> FontFace::from_bytes(FontBytes bytes, int face_index) {
  if (!bytes) return make_error("no font data");
  // Taken before the move below; it points at the vector's storage, which the moved pointer keeps
  // alive.
  std::span<const std::uint8_t> view(bytes->data(), bytes->size());
  return parse(std::move(bytes), view, face_index);
}

Result<FontFace> FontFace::from_static(std::span<const std::uint8_t> bytes, int face_index) {
  return parse(nullptr, bytes, face_index);
}

Result<FontFace> FontFace::parse(std::shared_ptr<const void> keep_alive, std::span<const std::uint8_t> bytes,
                                 int face_index) {
  if (bytes.empty()) return make_error("empty font data");
  if (face_index < 0) return make_error("negative face index");
  FT_Library lib = thread_faces().library();
  if (!lib) return make_error("FreeType could not start");
  FT_Face face = nullptr;
  const FT_Error error =
      FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), face_index, &face);
  if (error != 0) return make_error(freetype_error_text(error));

  auto impl = std::make_shared<Impl>();
  impl->keep_alive = std::move(keep_alive);
  impl->bytes = bytes;
  impl->face_index = face_index;
  // The horizontal header's ascent and descent, as the layout rules measure them.
  if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
      hhea && hhea->Ascender - hhea->Descender > 0) {
    impl->ascent = hhea->Ascender;
    impl->descent = hhea->Descender;
  } else {
    // Reached when the table is missing or spans nothing, such as ascender 0 with descender 0.
    impl->ascent = face->ascender;
    impl->descent = face->descender;
  }
  if (face->family_name) impl->family = face->family_name;
  FT_Done_Face(face);
  // unit_scale and served_advance divide by this difference, so a face that reaches a handle must
  // have it positive.
  if (impl->ascent - impl->descent <= 0) return make_error("font has no vertical extent");
  impl->id = g_next_face_id.fetch_add(1, std::memory_order_relaxed);
  return FontFace(std::shared_ptr<const Impl>(std::move(impl)));
}

int FontFace::ascent() const { return impl_ ? impl_->ascent : 0; }
int FontFace::descent() const { return impl_ ? impl_->descent : 0; }

// With ascent 1000 and descent -300, size 26 gives 26 / 1300 = 0.02 pixels per unit.
float FontFace::unit_scale(float size) const {
  if (!impl_) return 0.0f;
  return size / static_cast<float>(impl_->ascent - impl_->descent);
}

std::string FontFace::family_name() const { return impl_ ? impl_->family : std::string(); }

std::uint32_t FontFace::glyph_index(char32_t c) const {
  if (!impl_) return 0;
  FT_Face face = thread_faces().face_for(impl_);
  if (!face) return 0;
  return FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
}

int FontFace::advance_units(std::uint32_t glyph) const {
  if (!impl_) return 0;
  FT_Face face = thread_faces().face_for(impl_);
  if (!face) return 0;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, glyph, kUnscaledLoad, &advance) != 0) return 0;
  return static_cast<int>(advance);
}

std::optional<GlyphOutline> FontFace::outline(std::uint32_t glyph) const {
  if (!impl_) return std::nullopt;
  FT_Face face = thread_faces().face_for(impl_);
  if (!face) return std::nullopt;
  if (FT_Load_Glyph(face, glyph, kUnscaledLoad) != 0) return std::nullopt;
  // The slot belongs to the cached face and the next FT_Load_Glyph overwrites it, so everything is
  // copied into `out` before returning.
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) return std::nullopt;

  GlyphOutline out;
  DecomposeState state{&out.curves, {}};
  FT_Outline_Funcs funcs{};
  funcs.move_to = on_move;
  funcs.line_to = on_line;
  funcs.conic_to = on_conic;
  funcs.cubic_to = on_cubic;
  if (FT_Outline_Decompose(&slot->outline, &funcs, &state) != 0 || out.curves.empty()) return std::nullopt;
  FT_BBox box{};
  // The control box can exceed the drawn shape: a quadratic from (0,0) to (100,0) with control
  // (50,100) peaks at y 50 but gives y_max 100.
  FT_Outline_Get_CBox(&slot->outline, &box);
  out.x_min = static_cast<float>(box.xMin);
  out.y_min = static_cast<float>(box.yMin);
  out.x_max = static_cast<float>(box.xMax);
  out.y_max = static_cast<float>(box.yMax);
  return out;
}

}  // namespace vantrel
