// Texture handles held by the interface's caches. The drawing layer makes them;
// the application state only stores and drops them (dropping releases the texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

// A photo texture of an element with the key it was made for.
struct PhotoTexture {
  TextureHandle texture;
  std::string key;
};

}  // namespace vantrel
