// The canvas's texture caches: the keys and FNV-1a fingerprints that say when a photo,
// an element picture or a page background must be made again, the services that make
// them (renderer and texture upload, replaced by counting fakes in tests), and the
// per-frame pass that fills the frame's texture lists from EditorApp's caches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/canvas/off_frame_pictures.h"
#include "app/state/editor_app.h"
#include "image/image_adjustments.h"
#include "image/image_reduce.h"
#include "image/rgba_bitmap.h"

namespace vantrel {

// ---- Fingerprints
inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = kFnvOffset);

// "None:100:false:18:0:100:100:0:0:false:false" for a photo with default settings.
std::string photo_adjustment_key(const ComicElement& element);
// FNV-1a of the adjustment key. The element's JSON length is left out: it does not shape
// the photo and would decode it again while the element moves.
std::uint64_t photo_fingerprint(const ComicElement& element);
// FNV-1a of the element's compact JSON with x and y set to 0, XOR its number of image bytes.
std::uint64_t picture_fingerprint(const ComicElement& element);
// "hex:end:Some(Newsprint):612:792"
std::string background_key(const ComicPage& page);
std::uint64_t background_fingerprint(const ComicPage& page);

// Which elements take which texture.
bool element_takes_photo(const ComicElement& element);
bool element_takes_picture(const ComicElement& element);
bool page_takes_background_texture(const ComicPage& page);
// Whether a picture the element already has is drawn again off the frame (the old one shows
// meanwhile): pictures that hold a photo, and letterings.
bool drawn_again_off_frame(const ComicElement& element);

// ---- Sizes
inline constexpr std::uint32_t kPhotoDecodeTarget = 1024;  // SVG raster size
inline constexpr std::uint32_t kMaxPhotoSide = 1200;
inline constexpr float kPictureZoom = 1.5f;
inline constexpr float kPictureMargin = 180.0f;  // page points around the frame
inline constexpr std::uint32_t kBackgroundDpi = 96;
// Our own bound on a picture's raster side: a bigger element is rendered at a lower
// zoom (down to the renderer's 0.4); beyond that it gets no picture.
inline constexpr float kMaxPictureSide = 4096.0f;
inline constexpr float kMinPictureZoom = 0.4f;

// The zoom a picture of the element is rendered at, or none when no raster can be
// made within the bound (non-finite or absurd frames).
std::optional<float> picture_zoom_for(const ComicElement& element);

// The dots per inch a page background is rendered at: 96, lowered for a page so large
// that its background would pass kMaxPictureSide pixels (at least 1).
std::uint32_t background_dpi_for(const ComicPage& page);

// ---- Services
class CanvasRenderer {
 public:
  virtual ~CanvasRenderer() = default;
  virtual std::shared_ptr<const RgbaBitmap> decode_photo(const ImageData& bytes) = 0;  // null: no image
  virtual RgbaBitmap adjust_photo(RgbaBitmap image, const ImageAdjustments& adjustments) = 0;
  virtual std::optional<RgbaBitmap> render_element_preview(const ComicElement& element, float zoom,
                                                           float margin) = 0;
  virtual std::optional<RgbaBitmap> render_background(const ComicPage& page, std::uint32_t dpi) = 0;
  // Where pictures that hold a photo are drawn again off the frame; null: on the frame.
  virtual OffFramePictures* off_frame_pictures() { return nullptr; }
};

class TextureFactory {
 public:
  virtual ~TextureFactory() = default;
  // "panel_{id}", "vec_{id}", "bg_{id}"; null when the texture cannot be made.
  virtual TextureHandle upload(const std::string& name, const RgbaBitmap& image) = 0;
};

// The renderer of the document core with the application's fonts.
std::unique_ptr<CanvasRenderer> make_core_canvas_renderer(const bridge::Fonts& fonts);

// What a frame's texture work cost.
struct TextureCounters {
  std::uint64_t decodes = 0, renders = 0, uploads = 0;
  bool idle() const { return decodes == 0 && renders == 0 && uploads == 0; }
  TextureCounters& operator+=(const TextureCounters& o) {
    decodes += o.decodes;
    renders += o.renders;
    uploads += o.uploads;
    return *this;
  }
  bool operator==(const TextureCounters&) const = default;
};

struct CanvasTextureServices {
  CanvasRenderer& renderer;
  TextureFactory& factory;
  TextureCounters counters;  // added to by every call below
};

// ---- The pass
// The textures of one frame, by element index in the page painted. They hold their own
// handles, so a texture dropped from a cache during the frame stays valid until it ends.
struct FrameTextures {
  std::vector<TextureHandle> photos;
  std::vector<TextureHandle> pictures;
};

FrameTextures texture_pass(EditorApp& app, const ComicPage& page, CanvasTextureServices& services);
TextureHandle photo_texture(EditorApp& app, const ComicElement& element, CanvasTextureServices& services);
// A picture is made on the frame the first time; a picture holding a photo, or a lettering's, is
// made again off the frame when the renderer offers it (the old one shows until the new one is
// there).
TextureHandle vector_texture(EditorApp& app, const ComicElement& element, CanvasTextureServices& services);
// Uploads the pictures finished off the frame into `vector_textures`; asks for another
// frame while some are still being drawn.
void take_off_frame_pictures(EditorApp& app, CanvasTextureServices& services);
// Only for a page with a gradient end colour or a texture; null otherwise or on failure.
TextureHandle background_texture(EditorApp& app, const ComicPage& page, CanvasTextureServices& services);

}  // namespace vantrel
