// Textures in the window's OpenGL context: straight-alpha RGBA uploads with
// linear filtering and no mipmaps, released when the last handle goes.
#pragma once

#include "app/state/texture.h"
#include "image/rgba_bitmap.h"

namespace vantrel::ui {

// None when the bitmap is empty or larger than the context allows.
TextureHandle make_gl_texture(const RgbaBitmap& bitmap);

}  // namespace vantrel::ui
