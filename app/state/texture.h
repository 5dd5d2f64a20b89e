// Texture handles held by the interface's caches. The drawing layer makes them;
// the application state only stores and drops them (dropping releases the texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// A page's thumbnail with the page revision it shows.
struct ThumbnailTexture {
  std::uint64_t revision = 0;
  TextureHandle texture;
};

}  // namespace vantrel
