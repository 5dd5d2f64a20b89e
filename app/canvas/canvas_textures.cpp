#include "app/canvas/canvas_textures.h"

#include <charconv>
#include <cmath>
#include <list>

#include "image/photo_cache.h"
#include "model/document_json.h"
#include "render/page_renderer.h"
#include "util/numeric.h"

namespace vantrel {

namespace {

void append_int(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// value x 100 in 32-bit floats, truncated to a signed 32-bit integer (saturating, NaN 0).
void append_hundredths(std::string& out, std::optional<double> value, float fallback) {
  float v = value ? static_cast<float>(*value) : fallback;
  float product = v * 100.0f;
  append_int(out, sat_cast<std::int32_t>(product));
}

void append_flag(std::string& out, std::optional<bool> value) { out += value.value_or(false) ? "true" : "false"; }

std::string texture_name(const char* prefix, const Uuid& id) { return prefix + id.to_string(); }

std::size_t image_bytes(const ComicElement& e) { return e.imageData ? e.imageData->size() : 0; }

using ImageBuffer = std::shared_ptr<const std::vector<std::uint8_t>>;
ImageBuffer image_buffer(const ComicElement& e) { return e.imageData ? e.imageData->shared() : nullptr; }

// Keeps the entry of an id whose fingerprint still holds, or makes it with `make`.
template <class Make>
TextureHandle cached_or_made(std::map<Uuid, FingerprintedTexture>& cache, const Uuid& id, std::uint64_t fingerprint,
                             const ImageBuffer& source, Make&& make) {
  auto it = cache.find(id);
  if (it != cache.end() && it->second.fingerprint == fingerprint && it->second.source.lock() == source)
    return it->second.texture;
  TextureHandle made = make();
  // A failure is recorded too, so the same fingerprint is not tried on every frame.
  cache[id] = {fingerprint, made, source};
  return made;
}

static_assert(kMaxPhotoSide == kReducedPhotoSide, "the canvas shows the photo cache's reduced copies");

// The photos as the canvas holds them, at most kMaxPhotoSide a side, by the bytes' identity:
// decoded at their own size and reduced by area averaging once per photo, so a changed adjustment
// only adjusts the small copy. A few are kept here (the photos being edited); the shared photo
// cache keeps them too (the copies, not the full decodes).
class ReducedPhotos {
 public:
  std::shared_ptr<const RgbaBitmap> get(const ImageData& bytes) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->identity == bytes.identity() && it->source.lock() == bytes.shared()) {
        entries_.splice(entries_.begin(), entries_, it);
        return it->reduced;
      }
    }
    std::shared_ptr<const RgbaBitmap> reduced = shared_photo_cache().reduced(bytes, kPhotoDecodeTarget, kPhotoDecodeTarget);
    if (!reduced || reduced->empty()) return reduced;
    entries_.push_front({bytes.identity(), bytes.shared(), reduced});
    if (entries_.size() > kKept) entries_.pop_back();
    return reduced;
  }

 private:
  static constexpr std::size_t kKept = 8;
  struct Entry {
    const void* identity;
    std::weak_ptr<const std::vector<std::uint8_t>> source;
    std::shared_ptr<const RgbaBitmap> reduced;
  };
  std::list<Entry> entries_;  // most recently used first
};

class CoreCanvasRenderer final : public CanvasRenderer {
 public:
  explicit CoreCanvasRenderer(bridge::Fonts fonts) : fonts_(std::move(fonts)) {}
  std::shared_ptr<const RgbaBitmap> decode_photo(const ImageData& bytes) override {
    // The canvas renderer is made every frame; what it keeps lives for the program (UI thread only).
    static ReducedPhotos reduced;
    return reduced.get(bytes);
  }
  OffFramePictures* off_frame_pictures() override {
    if (!fonts_ || !fonts_->set) return nullptr;
    // The worker reads fonts through faces of its own.
    static OffFramePictures pictures([fonts = bridge::clone_for_thread(fonts_)](const PictureJob& job) {
      if (!fonts || !fonts->set) return std::optional<RgbaBitmap>();
      return vantrel::render_element_preview(job.element, *fonts->set, job.zoom, job.margin,
                                             PhotoDetail::ReducedWhereSmall);
    });
    return &pictures;
  }
  RgbaBitmap adjust_photo(RgbaBitmap image, const ImageAdjustments& adjustments) override {
    return apply_image_adjustments(std::move(image), adjustments);
  }
  std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, float zoom, float margin) override {
    if (!fonts_ || !fonts_->set) return std::nullopt;
    return vantrel::render_element_preview(element, *fonts_->set, zoom, margin, PhotoDetail::ReducedWhereSmall);
  }
  std::optional<RgbaBitmap> render_background(const ComicPage& page, std::uint32_t dpi) override {
    return render_background_only(page, dpi);
  }

 private:
  bridge::Fonts fonts_;
};

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  return hash;
}

std::string photo_adjustment_key(const ComicElement& e) {
  std::string key = format_image_filter_debug(e.imageFilter.value_or(ImageFilter::None));
  key += ':';
  append_hundredths(key, e.imageFilterIntensity, 1.0f);
  key += ':';
  append_flag(key, e.instantAlphaEnabled);
  key += ':';
  append_hundredths(key, e.instantAlphaTolerance, 0.18f);
  key += ':';
  append_hundredths(key, e.imageExposure, 0.0f);
  key += ':';
  append_hundredths(key, e.imageContrast, 1.0f);
  key += ':';
  append_hundredths(key, e.imageSaturation, 1.0f);
  key += ':';
  append_hundredths(key, e.imageWarmth, 0.0f);
  key += ':';
  append_int(key, e.imageRotationQuarterTurns.value_or(0));
  key += ':';
  append_flag(key, e.imageFlipHorizontal);
  key += ':';
  append_flag(key, e.imageFlipVertical);
  return key;
}

std::uint64_t photo_fingerprint(const ComicElement& element) { return fnv1a64(photo_adjustment_key(element)); }

std::uint64_t picture_fingerprint(const ComicElement& element) {
  // One scratch copy and text per thread: assignment reuses their buffers frame after frame.
  thread_local ComicElement scratch;
  thread_local std::string text;
  scratch = element;
  scratch.frame.origin = {0.0, 0.0};
  scratch.imageData.reset();  // not a key of the text; no need to hold the bytes
  text.clear();
  write_element_compact_json(scratch, text);
  return fnv1a64(text) ^ static_cast<std::uint64_t>(image_bytes(element));
}

std::string background_key(const ComicPage& page) {
  std::string key = page.backgroundHex;
  key += ':';
  key += page.backgroundGradientEndHex.value_or("");
  key += ':';
  key += format_page_texture_option_debug(page.texture);
  key += ':';
  append_int(key, sat_cast<std::int32_t>(page.width));
  key += ':';
  append_int(key, sat_cast<std::int32_t>(page.height));
  return key;
}

std::uint64_t background_fingerprint(const ComicPage& page) { return fnv1a64(background_key(page)); }

bool element_takes_photo(const ComicElement& e) {
  bool kind = e.kind == ElementKind::Panel || e.kind == ElementKind::Image || e.kind == ElementKind::Sticker;
  return kind && image_bytes(e) > 0;
}

bool element_takes_picture(const ComicElement& e) {
  switch (e.kind) {
    case ElementKind::Balloon:
    case ElementKind::Caption:
    case ElementKind::Lettering: return true;
    case ElementKind::Panel:
      return e.freeformPoints.has_value() || e.fillPattern.value_or(FillPattern::None) != FillPattern::None ||
             (e.artwork && (e.artwork->shadow || e.artwork->gradientEndHex.has_value()));
    case ElementKind::Image:
    case ElementKind::Sticker: return false;
  }
  return false;
}

bool drawn_again_off_frame(const ComicElement& e) {
  // A lettering costs time with its text (hundreds of milliseconds for a long one), so typing
  // into it would hold the frames.
  return image_bytes(e) > 0 || e.kind == ElementKind::Lettering;
}

bool page_takes_background_texture(const ComicPage& page) {
  return page.backgroundGradientEndHex.has_value() || page.texture.value_or(PageTexture::None) != PageTexture::None;
}

std::optional<float> picture_zoom_for(const ComicElement& element) {
  const CanvasSize& size = element.frame.size;
  if (!std::isfinite(size.width) || !std::isfinite(size.height)) return std::nullopt;
  double side = std::fmax(size.width, size.height);
  side = std::fmax(side, 0.0);
  // The raster is about (side + 2 x margin) x zoom pixels; keep a few pixels for rounding.
  double fit = (kMaxPictureSide - 4.0) / (side + 2.0 * kPictureMargin);
  double zoom = std::fmin(kPictureZoom, fit);
  if (zoom < kMinPictureZoom) return std::nullopt;
  return static_cast<float>(zoom);
}

std::uint32_t background_dpi_for(const ComicPage& page) {
  double side = std::fmax(page.width, page.height);
  if (!std::isfinite(side) || !(side * kBackgroundDpi / 72.0 > kMaxPictureSide)) return kBackgroundDpi;
  return static_cast<std::uint32_t>(std::fmax(1.0, std::floor(kMaxPictureSide * 72.0 / side)));
}

std::unique_ptr<CanvasRenderer> make_core_canvas_renderer(const bridge::Fonts& fonts) {
  return std::make_unique<CoreCanvasRenderer>(fonts);
}

TextureHandle photo_texture(EditorApp& app, const ComicElement& e, CanvasTextureServices& s) {
  if (!element_takes_photo(e)) return nullptr;
  const ImageData& bytes = *e.imageData;
  std::uint64_t fingerprint = photo_fingerprint(e);
  auto it = app.photo_textures.find(e.id);
  if (it != app.photo_textures.end()) {
    const PhotoTexture& entry = it->second;
    auto source = entry.source.lock();
    if (entry.source_id == e.id && entry.source_len == bytes.size() && entry.fingerprint == fingerprint &&
        source && source == bytes.shared())
      return entry.texture;
  }
  TextureHandle made;
  ++s.counters.decodes;
  if (std::shared_ptr<const RgbaBitmap> decoded = s.renderer.decode_photo(bytes); decoded && !decoded->empty()) {
    RgbaBitmap adjusted = s.renderer.adjust_photo(reduce_to_fit(*decoded, kMaxPhotoSide), image_adjustments_from_element(e));
    if (!adjusted.empty()) {
      ++s.counters.uploads;
      made = s.factory.upload(texture_name("panel_", e.id), adjusted);
    }
  }
  app.photo_textures[e.id] = {e.id, bytes.size(), fingerprint, made, bytes.shared()};
  return made;
}

TextureHandle vector_texture(EditorApp& app, const ComicElement& e, CanvasTextureServices& s) {
  const std::uint64_t fingerprint = picture_fingerprint(e);
  const ImageBuffer source = image_buffer(e);
  auto it = app.vector_textures.find(e.id);
  OffFramePictures* off = drawn_again_off_frame(e) ? s.renderer.off_frame_pictures() : nullptr;
  std::optional<float> zoom = picture_zoom_for(e);
  // Other bytes (an undo back to an earlier photo) are drawn on the frame, as a first picture is.
  if (off && zoom && it != app.vector_textures.end() && it->second.fingerprint != fingerprint &&
      it->second.source.lock() == source) {
    // Drawing the photo again would hold the frame: the old picture shows meanwhile.
    if (!off->requested(e.id, fingerprint)) {
      ++s.counters.renders;
      off->request(e.id, PictureJob{e, *zoom, kPictureMargin}, fingerprint, source);
    }
    app.repaint_requested = true;
    return it->second.texture;
  }
  return cached_or_made(app.vector_textures, e.id, fingerprint, source, [&]() -> TextureHandle {
    if (!zoom) return nullptr;
    ++s.counters.renders;
    std::optional<RgbaBitmap> bitmap = s.renderer.render_element_preview(e, *zoom, kPictureMargin);
    if (!bitmap || bitmap->empty()) return nullptr;
    ++s.counters.uploads;
    return s.factory.upload(texture_name("vec_", e.id), *bitmap);
  });
}

TextureHandle background_texture(EditorApp& app, const ComicPage& page, CanvasTextureServices& s) {
  if (!page_takes_background_texture(page)) return nullptr;
  return cached_or_made(app.background_textures, page.id, background_fingerprint(page), nullptr, [&]() -> TextureHandle {
    const std::uint32_t dpi = background_dpi_for(page);
    // Even at 1 dpi a page this large would pass the raster bound: no background.
    if (!(std::round(std::fmax(page.width, page.height) * dpi / 72.0) <= kMaxPictureSide)) return nullptr;
    ++s.counters.renders;
    std::optional<RgbaBitmap> bitmap = s.renderer.render_background(page, dpi);
    if (!bitmap || bitmap->empty()) return nullptr;
    ++s.counters.uploads;
    return s.factory.upload(texture_name("bg_", page.id), *bitmap);
  });
}

void take_off_frame_pictures(EditorApp& app, CanvasTextureServices& s) {
  OffFramePictures* off = s.renderer.off_frame_pictures();
  if (!off) return;
  for (OffFramePictures::Done& done : off->take_done()) {
    TextureHandle made;
    if (done.bitmap && !done.bitmap->empty()) {
      ++s.counters.uploads;
      made = s.factory.upload(texture_name("vec_", done.id), *done.bitmap);
    }
    // An element that has gone since keeps no entry (prune_texture_caches would drop it anyway),
    // and one that holds other bytes by now was drawn anew on the frame.
    auto it = app.vector_textures.find(done.id);
    if (it != app.vector_textures.end() && it->second.source.lock() == done.source.lock())
      it->second = {done.fingerprint, made, done.source};
  }
  if (off->busy()) app.repaint_requested = true;
}

FrameTextures texture_pass(EditorApp& app, const ComicPage& page, CanvasTextureServices& s) {
  take_off_frame_pictures(app, s);
  FrameTextures out;
  out.photos.resize(page.elements.size());
  out.pictures.resize(page.elements.size());
  for (std::size_t i = 0; i < page.elements.size(); ++i) {
    const ComicElement& e = page.elements[i];
    if (element_takes_photo(e)) out.photos[i] = photo_texture(app, e, s);
    if (element_takes_picture(e)) out.pictures[i] = vector_texture(app, e, s);
  }
  return out;
}

}  // namespace vantrel
