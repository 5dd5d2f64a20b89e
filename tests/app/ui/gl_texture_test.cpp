// Canvas textures in a real OpenGL context (skipped without a display): uploads are
// premultiplied, and a dropped texture stays a live name until the frame has been drawn.
#include "app/ui/gl_texture.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

namespace vantrel::ui {
namespace {

struct HiddenContext {
  GLFWwindow* window = nullptr;
  HiddenContext() {
    if (!glfwInit()) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(16, 16, "gl texture test", nullptr, nullptr);
    if (window) glfwMakeContextCurrent(window);
  }
  ~HiddenContext() {
    if (window) glfwDestroyWindow(window);
    glfwTerminate();
  }
};

TEST(GlTexture, UploadsPremultipliedAndDeletesOnlyAfterTheFrame) {
  HiddenContext gl;
  if (!gl.window) GTEST_SKIP() << "no display for an OpenGL context";
  RgbaBitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 1;
  bitmap.pixels = {255, 0, 0, 128, 10, 200, 30, 255};
  TextureHandle texture = make_premultiplied_gl_texture(bitmap);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  auto name = static_cast<GLuint>(texture->handle());
  std::uint8_t read[8] = {};
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
  EXPECT_EQ(read[0], 128);  // 255 x 128 / 255
  EXPECT_EQ(read[3], 128);
  EXPECT_EQ(read[5], 200);  // opaque pixels keep their colour
  TextureHandle straight = make_gl_texture(bitmap);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(straight->handle()));
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
  EXPECT_EQ(read[0], 255);

  // Dropping the last handle keeps the name alive for the frame's draw lists.
  texture.reset();
  straight.reset();
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(glIsTexture(name), GL_TRUE);
  delete_released_textures();
  EXPECT_EQ(glIsTexture(name), GL_FALSE);

  // Nothing is uploaded for an empty or inconsistent bitmap.
  EXPECT_FALSE(make_premultiplied_gl_texture(RgbaBitmap{}));
  bitmap.pixels.pop_back();
  EXPECT_FALSE(make_premultiplied_gl_texture(bitmap));
}

}  // namespace
}  // namespace vantrel::ui
