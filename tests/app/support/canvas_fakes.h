// Counting stand-ins for the canvas's renderer and texture upload: tiny bitmaps of
// the sizes the real calls would give, and textures that only remember their size.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "app/canvas/canvas_textures.h"

namespace vantrel::test {

struct SizedTexture final : Texture {
  SizedTexture(int w, int h, std::string n) : w_(w), h_(h), name(std::move(n)) {}
  std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(this); }
  int width() const override { return w_; }
  int height() const override { return h_; }
  int w_, h_;
  std::string name;
};

inline RgbaBitmap solid_bitmap(std::uint32_t w, std::uint32_t h) {
  RgbaBitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
  return b;
}

class FakeCanvasRenderer final : public CanvasRenderer {
 public:
  int decodes = 0, adjusts = 0, previews = 0, backgrounds = 0;
  std::uint32_t photo_w = 40, photo_h = 20;  // the size every photo decodes to
  bool fail = false;                         // every call gives nothing
  std::set<ElementId> failing;               // elements whose preview fails
  ComicElement last_preview;
  float last_zoom = 0.0f;
  std::uint32_t last_background_dpi = 0;

  std::shared_ptr<const RgbaBitmap> decode_photo(const ImageData&) override {
    ++decodes;
    if (fail) return nullptr;
    return std::make_shared<RgbaBitmap>(solid_bitmap(photo_w, photo_h));
  }
  RgbaBitmap adjust_photo(RgbaBitmap image, const ImageAdjustments&) override {
    ++adjusts;
    return image;
  }
  std::optional<RgbaBitmap> render_element_preview(const ComicElement& e, float zoom, float) override {
    ++previews;
    last_preview = e;
    last_zoom = zoom;
    if (fail || failing.contains(e.id)) return std::nullopt;
    return solid_bitmap(4, 4);
  }
  std::optional<RgbaBitmap> render_background(const ComicPage&, std::uint32_t dpi) override {
    ++backgrounds;
    last_background_dpi = dpi;
    if (fail) return std::nullopt;
    return solid_bitmap(8, 8);
  }
  OffFramePictures* off_frame = nullptr;  // set: pictures with photos are drawn again there
  OffFramePictures* off_frame_pictures() override { return off_frame; }
};

class FakeTextureFactory final : public TextureFactory {
 public:
  int uploads = 0;
  std::vector<std::string> names;
  bool keep_images = false;                   // set: what was uploaded is kept below
  std::map<std::string, RgbaBitmap> images;  // the last image uploaded under each name
  TextureHandle upload(const std::string& name, const RgbaBitmap& image) override {
    ++uploads;
    names.push_back(name);
    if (keep_images) images[name] = image;
    return std::make_shared<SizedTexture>(static_cast<int>(image.width), static_cast<int>(image.height), name);
  }
};

// A renderer, a factory and the services over them, for one test.
struct CanvasServicesFixture {
  FakeCanvasRenderer renderer;
  FakeTextureFactory factory;
  CanvasTextureServices services{renderer, factory, {}};
  // The counters of the next frame only.
  TextureCounters take() {
    TextureCounters c = services.counters;
    services.counters = {};
    return c;
  }
};

}  // namespace vantrel::test
