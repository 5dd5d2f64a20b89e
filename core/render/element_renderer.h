// The element renderer: draws one ComicElement onto a page pixmap in page points under a
// points-to-pixels transform: panels, images and stickers as framed shapes with photo, fill
// pattern and border; balloons and captions as body, tails, shadow, outline, fill and text;
// lettering through the lettering layer. It never fails: whatever cannot be built is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/photo_cache.h"
#include "model/records.h"
#include "render/paint/pixmap.h"
#include "render/paint/transform.h"
#include "render/text/font_set.h"

namespace vantrel {

// Text-box insets of a balloon or caption outline shape, as fractions of the effective frame size.
struct TextInsets {
  float vertical = 0.17f;
  float horizontal = 0.15f;
};
TextInsets text_insets_for_shape(BalloonShape shape);

// The text colour of a balloon or caption that has no artwork: dark ink ("#1F2328") on a light
// fill, white on a dark one. With an artwork its `textHex` is the colour instead.
const char* text_ink_hex_without_artwork(const ComicElement& element);
// The colour text a balloon's or caption's text is drawn in: the artwork's `textHex`, else the
// ink above.
std::string drawn_text_ink_hex(const ComicElement& element);

// How a render draws photos: as decoded at their own size (exports, and every render by default),
// or, for the interface's renders only, from a reduced copy where the photo is drawn no larger
// than that copy's pixels (a page thumbnail shows a photo a hundred pixels wide): no camera photo
// is then decoded at its full size for it. The copies are those of reduced_premultiplied, in the
// photo cache and, for the small ones, in small_photo_cache().
enum class PhotoDetail : std::uint8_t { Full, ReducedWhereSmall };

// Draws `element` onto `target`. `base` maps page points to pixels (a pure scale by `scale`).
// Photos come from the cache of `photos` when given, pinned by them (results are identical to
// decoding anew), else they are decoded on every call. A lettering may use up to
// `helper_threads` threads besides the calling one; the pixels are the same with any number.
void render_element(Pixmap& target, const ComicElement& element, const Transform& base, float scale,
                    const FontSet& fonts, PhotoPins* photos = nullptr, unsigned helper_threads = 0,
                    PhotoDetail detail = PhotoDetail::Full);

// The photo render_element at `scale` asks the cache for (decoded, adjusted, premultiplied); none
// for an element that draws no photo. Making it ready beforehand spares the render the decode.
std::optional<PhotoRequest> element_photo_request(const ComicElement& element, float scale);

}  // namespace vantrel
