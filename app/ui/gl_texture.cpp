/*
 * Uploads RGBA bitmaps as OpenGL textures and puts off deleting them until the frame has been
 * drawn. Both makers check the bitmap and go through one upload, whose handle owns the GL name.
 * When the last handle goes, the name only joins a shared list, which delete_released_textures
 * empties with the GL context current.
 */
#include "app/ui/gl_texture.h"

#include <GL/gl.h>

#include <vector>

namespace vantrel::ui {

namespace {

// Names released during the frame; deleted once the frame has been drawn.
std::vector<GLuint>& released_names() {
  static std::vector<GLuint> names;  // the one GL context of the program
  return names;
}

class GlTexture final : public Texture {
 public:
  GlTexture(GLuint name, int w, int h) : name_(name), w_(w), h_(h) {}
  ~GlTexture() override { released_names().push_back(name_); }
  // A copy would release the same name twice.
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  std::uintptr_t handle() const override { return name_; }
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  GLuint name_;
  int w_, h_;
};

TextureHandle upload(const RgbaBitmap& bitmap, const std::uint8_t* pixels) {
  // Starts at 0, so if the query writes nothing, a bitmap with any size is refused.
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (bitmap.width > static_cast<std::uint32_t>(max_size) || bitmap.height > static_cast<std::uint32_t>(max_size))
    return nullptr;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return nullptr;
  glBindTexture(GL_TEXTURE_2D, name);
  // The default minifying filter reads mipmaps, and only level 0 is uploaded: without this line
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x812F);  // GL_CLAMP_TO_EDGE
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 0x812F);
  // Unpack alignment is context state that other code may have changed, so each upload sets it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return std::make_shared<GlTexture>(name, static_cast<int>(bitmap.width), static_cast<int>(bitmap.height));
}

bool uploadable(const RgbaBitmap& bitmap) { return !bitmap.empty() && bitmap.consistent(); }

}  // namespace

TextureHandle make_gl_texture(const RgbaBitmap& bitmap) {
  if (!uploadable(bitmap)) return nullptr;
  return upload(bitmap, bitmap.pixels.data());
}

TextureHandle make_premultiplied_gl_texture(const RgbaBitmap& bitmap) {
  if (!uploadable(bitmap)) return nullptr;
  std::vector<std::uint8_t> pre(bitmap.pixels.size());
  const std::uint8_t* s = bitmap.pixels.data();
  for (std::size_t i = 0; i < pre.size(); i += 4) {
    unsigned a = s[i + 3];
    // Adding 127 rounds to the nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100,
    // and alpha 255 leaves a colour unchanged.
    for (int c = 0; c < 3; ++c) pre[i + c] = static_cast<std::uint8_t>((s[i + c] * a + 127) / 255);
    pre[i + 3] = static_cast<std::uint8_t>(a);
  }
  return upload(bitmap, pre.data());
}

void delete_released_textures() {
  std::vector<GLuint>& names = released_names();
  if (names.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
  names.clear();
}

TextureHandle GlTextureFactory::upload(const std::string&, const RgbaBitmap& image) {
  return make_premultiplied_gl_texture(image);
}

}  // namespace vantrel::ui
