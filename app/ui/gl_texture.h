// Textures in the window's OpenGL context: RGBA uploads with linear filtering, edges
// clamped and no mipmaps, released when the last handle goes. A released texture is
// deleted only after the frame's draw data has been rendered, since the frame's draw
// lists still name it.
#pragma once

#include "app/canvas/canvas_textures.h"
#include "app/state/texture.h"
#include "image/rgba_bitmap.h"

namespace vantrel::ui {

// Straight-alpha upload. None when the bitmap is empty or larger than the context allows.
TextureHandle make_gl_texture(const RgbaBitmap& bitmap);
// Premultiplied upload for the canvas, whose textured draws blend with (1, 1 - src alpha).
TextureHandle make_premultiplied_gl_texture(const RgbaBitmap& bitmap);

// Deletes the textures released since the last call; the shell calls it after rendering.
void delete_released_textures();

// The canvas's uploads: premultiplied, under their cache names.
class GlTextureFactory final : public TextureFactory {
 public:
  TextureHandle upload(const std::string& name, const RgbaBitmap& image) override;
};

}  // namespace vantrel::ui
