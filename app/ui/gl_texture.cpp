#include "app/ui/gl_texture.h"

#include <GL/gl.h>

namespace vantrel::ui {

namespace {

class GlTexture final : public Texture {
 public:
  GlTexture(GLuint name, int w, int h) : name_(name), w_(w), h_(h) {}
  ~GlTexture() override { glDeleteTextures(1, &name_); }
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  std::uintptr_t handle() const override { return name_; }
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  GLuint name_;
  int w_, h_;
};

}  // namespace

TextureHandle make_gl_texture(const RgbaBitmap& bitmap) {
  if (bitmap.empty() || bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4)
    return nullptr;
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (bitmap.width > static_cast<std::uint32_t>(max_size) || bitmap.height > static_cast<std::uint32_t>(max_size))
    return nullptr;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x812F);  // GL_CLAMP_TO_EDGE
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 0x812F);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
  return std::make_shared<GlTexture>(name, static_cast<int>(bitmap.width), static_cast<int>(bitmap.height));
}

}  // namespace vantrel::ui
