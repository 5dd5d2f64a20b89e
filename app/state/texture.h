// Texture handles held by the interface's caches. The drawing layer makes them;
// the application state only stores and drops them (dropping releases the texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/ids.h"

namespace vantrel {

class Texture {
 public:
  virtual ~Texture() = default;
  // The toolkit's handle for drawing the texture (an OpenGL name in the window).
  virtual std::uintptr_t handle() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

using TextureHandle = std::shared_ptr<Texture>;

struct RgbaBitmap;
// Makes a texture of a straight-alpha bitmap (the window's OpenGL upload; tests pass a fake);
// null when it cannot.
using TextureMaker = std::function<TextureHandle(const RgbaBitmap&)>;

// A photo texture of an element with what it was made from. A null texture records
// bytes that did not decode, so they are not decoded again until something changes.
struct PhotoTexture {
  ElementId source_id;
  std::uint64_t source_len = 0;   // number of image bytes
  std::uint64_t fingerprint = 0;  // of the photo adjustment key
  TextureHandle texture;
  // The bytes' buffer (watched, not kept alive): other bytes of the same length make a new texture.
  std::weak_ptr<const std::vector<std::uint8_t>> source;
};

// A picture or page background texture with the fingerprint it was made for; a null
// texture records a render that failed for that fingerprint.
struct FingerprintedTexture {
  std::uint64_t fingerprint = 0;
  TextureHandle texture;
  // An element picture also shows the element's image bytes: their buffer (watched, not
  // kept alive), so that other bytes of the same length make a new picture.
  std::weak_ptr<const std::vector<std::uint8_t>> source{};
};

// What a page's thumbnail was drawn from: a fingerprint of the page's saved keys and of the
// identities of its image buffers, with those buffers held, so that no other bytes can take one
// of their identities while it is kept. The same content shows the same thumbnail.
struct PageContent {
  std::uint64_t fingerprint = 0;
  std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> photos;  // in stacking order
  bool operator==(const PageContent&) const = default;
};

// A page's thumbnail with the page revision it shows and, when known, the content it was drawn
// from: a page stamped with a new revision (an undo stamps every page) whose content is the
// same keeps its thumbnail.
struct ThumbnailTexture {
  std::uint64_t revision = 0;
  TextureHandle texture;
  std::optional<PageContent> content{};
};

}  // namespace vantrel
