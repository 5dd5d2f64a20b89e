#include "app/canvas/off_frame_pictures.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/bridge/core_bridge.h"
#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"
#include "export/png_encoder.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// A worker render that waits until the test lets it go, and counts.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> started{0}, drawn{0};
  std::atomic<double> last_exposure{-1};
  void release() {
    std::lock_guard lock(m);
    open = true;
    cv.notify_all();
  }
  OffFramePictures::Render render() {
    return [this](const PictureJob& job) -> std::optional<RgbaBitmap> {
      const ComicElement& e = job.element;
      ++started;
      std::unique_lock lock(m);
      cv.wait(lock, [this] { return open; });
      ++drawn;
      last_exposure = e.imageExposure.value_or(0);
      return test::solid_bitmap(6, 6);
    };
  }
};

// Takes the finished pictures until the worker has nothing left (two seconds at most).
std::vector<OffFramePictures::Done> wait_done(OffFramePictures& pictures) {
  std::vector<OffFramePictures::Done> all;
  for (int i = 0; i < 400; ++i) {
    for (OffFramePictures::Done& d : pictures.take_done()) all.push_back(std::move(d));
    if (!pictures.busy()) break;
    std::this_thread::sleep_for(5ms);
  }
  return all;
}

// Only the newest waiting state of an element is drawn.
TEST(OffFramePictures, RequestsOfOneElementCoalesce) {
  Gate gate;
  OffFramePictures pictures(gate.render());
  ComicElement e = ComicElement::create(ElementKind::Panel, {10, 10});
  e.imageExposure = 0.1;
  pictures.request(e.id, {e, 1.5f, 180}, 1);
  // The worker takes the first one and waits at the gate.
  for (int i = 0; i < 400 && gate.started == 0; ++i) std::this_thread::sleep_for(5ms);
  for (std::uint64_t fp = 2; fp <= 5; ++fp) {
    e.imageExposure = 0.1 * static_cast<double>(fp);
    pictures.request(e.id, {e, 1.5f, 180}, fp);
  }
  EXPECT_TRUE(pictures.requested(e.id, 1));
  EXPECT_TRUE(pictures.requested(e.id, 5));
  EXPECT_FALSE(pictures.requested(e.id, 3));  // replaced while waiting
  EXPECT_TRUE(pictures.busy());
  gate.release();
  std::vector<OffFramePictures::Done> done = wait_done(pictures);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].fingerprint, 1u);
  EXPECT_EQ(done[1].fingerprint, 5u);
  EXPECT_DOUBLE_EQ(gate.last_exposure, 0.5);
  EXPECT_EQ(gate.drawn, 2);
  EXPECT_FALSE(pictures.busy());
  EXPECT_FALSE(pictures.requested(e.id, 5));  // taken
}

TEST(OffFramePictures, AFailingRenderGivesNoPictureAndTheWorkerGoesOn) {
  OffFramePictures pictures([](const PictureJob& job) -> std::optional<RgbaBitmap> {
    const ComicElement& e = job.element;
    if (e.text == "throw") throw std::runtime_error("boom");
    if (e.text == "none") return std::nullopt;
    return test::solid_bitmap(2, 2);
  });
  for (const char* text : {"throw", "none", "ok"}) {
    ComicElement e = ComicElement::create(ElementKind::Balloon, {0, 0});
    e.text = text;
    pictures.request(e.id, {e, 1, 0}, 7);
  }
  std::vector<OffFramePictures::Done> done = wait_done(pictures);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_FALSE(done[0].bitmap || done[1].bitmap);
  EXPECT_TRUE(done[2].bitmap);
}

// A page whose first element is a panel drawn as a picture with a photo (one corner
// moved in), with the worker's renders held by a gate.
struct OffFrameFixture {
  test::AppFixture f;
  test::CanvasServicesFixture s;
  Gate gate;
  OffFramePictures pictures{gate.render()};
  OffFrameFixture() {
    s.renderer.off_frame = &pictures;
    ComicPage& page = f.app.project.pages[0];
    page.elements.clear();
    ComicElement slanted = ComicElement::create(ElementKind::Panel, {300, 300});
    slanted.set_image(ImageData(std::vector<std::uint8_t>(16, 3)));
    slanted.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.9, 1}, {0, 1}};
    page.elements.push_back(slanted);
  }
};

// A picture that holds a photo is drawn on the frame the first time; a change then
// keeps the old texture on the frame and takes the new one when it is finished.
TEST(OffFramePictures, ThePictureOfAChangedPhotoElementComesOnALaterFrame) {
  OffFrameFixture o;
  auto& [f, s, gate, pictures] = o;
  ComicPage& page = f.app.project.pages[0];
  page.elements.push_back(ComicElement::create(ElementKind::Balloon, {100, 100}));
  auto frame = [&] { return texture_pass(f.app, page, s.services); };

  FrameTextures first = frame();
  EXPECT_EQ(s.renderer.previews, 2);  // both on the frame
  ASSERT_TRUE(first.pictures[0]);
  s.take();

  page.elements[0].imageExposure = 0.4;
  page.elements[1].text = "Changed";  // no photo: still on the frame
  f.app.repaint_requested = false;
  FrameTextures changed = frame();
  EXPECT_EQ(s.renderer.previews, 3);
  EXPECT_EQ(changed.pictures[0], first.pictures[0]);  // the old picture meanwhile
  EXPECT_TRUE(f.app.repaint_requested);
  EXPECT_TRUE(pictures.requested(page.elements[0].id, picture_fingerprint(page.elements[0])));
  frame();  // the same state is not asked for twice
  EXPECT_EQ(s.take().renders, 2u);

  gate.release();
  // Frames go on, as the canvas asks for them, until the picture arrives.
  FrameTextures arrived = frame();
  for (int i = 0; i < 400 && arrived.pictures[0] == first.pictures[0]; ++i) {
    std::this_thread::sleep_for(5ms);
    arrived = frame();
  }
  ASSERT_TRUE(arrived.pictures[0]);
  EXPECT_NE(arrived.pictures[0], first.pictures[0]);
  EXPECT_EQ(arrived.pictures[0]->width(), 6);
  EXPECT_EQ(f.app.vector_textures[page.elements[0].id].fingerprint, picture_fingerprint(page.elements[0]));
  EXPECT_DOUBLE_EQ(gate.last_exposure, 0.4);
  EXPECT_EQ(s.take(), (TextureCounters{0, 0, 1}));
  f.app.repaint_requested = false;
  frame();
  EXPECT_TRUE(s.take().idle());
  EXPECT_FALSE(f.app.repaint_requested);  // nothing left to wait for
  EXPECT_EQ(gate.drawn, 1);
}

// Typing into a lettering never waits for its picture: the lettering is drawn on the frame the
// first time, then each typed state is asked of the worker while the last picture shows; the
// states typed while it draws coalesce into one more picture, the newest. The loop learns that
// pictures are on the way, and a finished one wakes it.
std::atomic<int> g_wakes{0};
TEST(OffFramePictures, TypingIntoALetteringNeverWaitsForItsPicture) {
  OffFrameFixture o;
  auto& [f, s, gate, pictures] = o;
  ComicPage& page = f.app.project.pages[0];
  page.elements = {ComicElement::create(ElementKind::Lettering, {100, 100})};
  ComicElement& lettering = page.elements[0];
  auto frame = [&] { return texture_pass(f.app, page, s.services); };
  g_wakes = 0;
  set_frame_wake([] { ++g_wakes; });

  const FrameTextures first = frame();
  ASSERT_TRUE(first.pictures[0]);
  EXPECT_EQ(s.renderer.previews, 1);
  EXPECT_FALSE(pictures.busy());
  s.take();
  for (const char* typed : {"BAM!!", "BAM!!!", "BAM!!!!"}) {
    lettering.text = typed;
    EXPECT_EQ(frame().pictures[0], first.pictures[0]) << "the last picture shows meanwhile";
    // The worker takes the first state and waits at the gate; the others wait their turn.
    for (int i = 0; i < 400 && gate.started == 0; ++i) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(s.renderer.previews, 1) << "no lettering drawn on the frame";
  EXPECT_EQ(s.take().renders, 3u);
  EXPECT_TRUE(off_frame_pictures_on_the_way());
  EXPECT_TRUE(f.app.repaint_requested);

  gate.release();
  FrameTextures shown = frame();
  for (int i = 0; i < 400 && f.app.vector_textures[lettering.id].fingerprint != picture_fingerprint(lettering); ++i) {
    std::this_thread::sleep_for(5ms);
    shown = frame();
  }
  EXPECT_EQ(f.app.vector_textures[lettering.id].fingerprint, picture_fingerprint(lettering));
  EXPECT_NE(shown.pictures[0], first.pictures[0]);
  EXPECT_EQ(gate.drawn, 2) << "the first typed state, then only the newest";
  EXPECT_EQ(g_wakes, 2);
  EXPECT_FALSE(pictures.busy());
  set_frame_wake(nullptr);
}

// A picture still being drawn for bytes the element no longer holds is dropped when it
// arrives: the element's new bytes (of the same length) were drawn on the frame.
TEST(OffFramePictures, APictureOfBytesReplacedMeanwhileIsDropped) {
  OffFrameFixture o;
  auto& [f, s, gate, pictures] = o;
  ComicPage& page = f.app.project.pages[0];
  auto frame = [&] { return texture_pass(f.app, page, s.services); };
  FrameTextures first = frame();
  ASSERT_TRUE(first.pictures[0]);

  page.elements[0].imageExposure = 0.4;
  frame();  // asked of the worker, which waits
  EXPECT_EQ(s.renderer.previews, 1);
  page.elements[0].imageData = ImageData(std::vector<std::uint8_t>(16, 4));
  FrameTextures replaced = frame();
  EXPECT_EQ(s.renderer.previews, 2);  // drawn on the frame
  ASSERT_TRUE(replaced.pictures[0]);
  EXPECT_NE(replaced.pictures[0], first.pictures[0]);

  gate.release();
  for (int i = 0; i < 400 && pictures.busy(); ++i) {
    std::this_thread::sleep_for(5ms);
    frame();
  }
  EXPECT_EQ(gate.drawn, 1);
  EXPECT_EQ(frame().pictures[0], replaced.pictures[0]);
}

// The canvas holds a large photo reduced once: a changed adjustment neither decodes
// nor reduces it again.
TEST(OffFramePictures, TheCoreRendererReducesEachPhotoOnce) {
  std::vector<std::uint8_t> rgba(1500u * 20u * 4u, 90);
  auto png = encode_png_rgba(rgba, 1500, 20);
  ASSERT_TRUE(png.ok());
  const ImageData bytes(png.value());
  auto renderer = make_core_canvas_renderer(nullptr);
  std::shared_ptr<const RgbaBitmap> first = renderer->decode_photo(bytes);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 1200u);
  EXPECT_EQ(first->height, 16u);
  ImageData copy = bytes;  // shares the buffer, as an undo copy does
  EXPECT_EQ(make_core_canvas_renderer(nullptr)->decode_photo(copy), first);
  const ImageData other(png.value());  // the same bytes in another buffer: decoded on its own
  EXPECT_NE(renderer->decode_photo(other), first);
  EXPECT_EQ(renderer->off_frame_pictures(), nullptr);  // no fonts: pictures stay on the frame
}

}  // namespace
}  // namespace vantrel
