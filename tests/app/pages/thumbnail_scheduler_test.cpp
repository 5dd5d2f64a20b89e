#include "app/pages/thumbnail_scheduler.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "app/bridge/core_bridge.h"
#include "app/pages/page_cards.h"
#include "app/support/app_fixture.h"
#include "app/support/canvas_fakes.h"
#include "export/jpeg_encoder.h"
#include "image/image_decode.h"
#include "image/photo_cache.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;

// Records which pages were rendered; each render gives a 4x5 picture.
struct FakeThumbnails final : ThumbnailRenderer, TextureFactory {
  std::vector<std::string> renders;  // page names
  std::vector<std::string> uploads;  // texture names
  bool fail = false;
  std::chrono::milliseconds cost{0};  // real time each render takes
  int live = 0;
  std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side) override {
    EXPECT_EQ(longer_side, 128u);
    renders.push_back(page.name);
    if (cost.count() > 0) std::this_thread::sleep_for(cost);
    if (fail) return std::nullopt;
    RgbaBitmap b;
    b.width = 4;
    b.height = 5;
    b.pixels.assign(4 * 5 * 4, 255);
    return b;
  }
  TextureHandle upload(const std::string& name, const RgbaBitmap&) override {
    uploads.push_back(name);
    return std::make_shared<test::CountingTexture>(live);
  }
  OffFrameRenders<ComicPage>* off = nullptr;  // set: pages with a thumbnail are drawn again there
  OffFrameRenders<ComicPage>* off_frame_thumbnails() override { return off; }
};

// What the off-frame workers of these tests draw.
std::optional<RgbaBitmap> two_by_two() {
  RgbaBitmap b;
  b.width = b.height = 2;
  b.pixels.assign(16, 9);
  return b;
}

struct Thumbnails : ::testing::Test {
  AppFixture f;
  EditorApp& app = f.app;
  FakeThumbnails fake;
  ThumbnailScheduler scheduler;
  Thumbnails() { app.project = test::make_test_project(5, 1); }

  // One frame's pass; returns the names rendered in it.
  std::vector<std::string> frame(bool gesture = false) {
    fake.renders.clear();
    last = thumbnail_pass(app, scheduler, fake, fake, gesture, f.services.now());
    f.services.advance(16ms);
    return fake.renders;
  }
  // Frames until nothing waits; the names rendered in them, in order.
  std::vector<std::string> drawn_until_current() {
    std::vector<std::string> all;
    int frames = 0;
    do {
      for (auto& name : frame()) all.push_back(name);
    } while (last.pending && ++frames < 100);
    return all;
  }
  // Frames until nothing waits; their count.
  int catch_up() {
    int frames = 0;
    do {
      frame();
      ++frames;
    } while (last.pending && frames < 100);
    return frames;
  }
  ThumbnailPassResult last;
  using Names = std::vector<std::string>;
};

TEST_F(Thumbnails, NeverAllInOneFrameAndTheCurrentPageFirst) {
  app.current_page = 3;
  EXPECT_EQ(frame(), (Names{"Page 4", "Page 1"}));
  EXPECT_TRUE(last.pending);
  ASSERT_EQ(last.textures.size(), 5u);
  EXPECT_TRUE(last.textures[3] && last.textures[0]);
  EXPECT_FALSE(last.textures[1]);  // no picture yet: the card shows its label and buttons
  EXPECT_EQ(frame(), (Names{"Page 2", "Page 3"}));
  EXPECT_EQ(frame(), (Names{"Page 5"}));
  EXPECT_FALSE(last.pending);
  EXPECT_EQ(frame(), Names{});  // nothing changed: no render
  EXPECT_EQ(fake.uploads.front(), "thumb_" + app.project.pages[3].id.to_string());
}

TEST_F(Thumbnails, ASlowRenderUsesUpTheFramesBudget) {
  fake.cost = kThumbnailFrameBudget + 2ms;
  EXPECT_EQ(frame(), (Names{"Page 1"}));  // the first render of a frame always runs
  EXPECT_TRUE(last.pending);
  fake.cost = 0ms;
  EXPECT_EQ(frame(), (Names{"Page 2", "Page 3"}));
}

TEST_F(Thumbnails, AChangeRendersOnlyThatPageAndTheOldTextureGoes) {
  catch_up();
  EXPECT_EQ(fake.live, 5);
  app.current_page = 2;
  app.checkpoint();
  app.project.pages[2].elements[0].frame.origin.x += 5;
  app.mark_changed();
  EXPECT_EQ(frame(), (Names{"Page 3"}));
  EXPECT_EQ(fake.live, 5);
  EXPECT_EQ(app.thumbnail_textures.at(app.project.pages[2].id).revision, app.revision);
}

TEST_F(Thumbnails, AfterAnUndoThatStampsEveryPageTheyCatchUpOverFrames) {
  catch_up();
  app.checkpoint();
  for (auto& page : app.project.pages) page.backgroundHex = "#102030";  // every page changes
  app.stamp_all_pages();
  catch_up();
  app.undo();
  // Old pictures stay on the cards until each page's turn comes.
  EXPECT_EQ(frame().size(), kThumbnailsPerFrame);
  for (const auto& t : last.textures) EXPECT_TRUE(t);
  EXPECT_TRUE(last.pending);
  EXPECT_EQ(catch_up(), 2);  // 5 pages at 2 a frame: 3 frames in all
  for (const auto& page : app.project.pages) EXPECT_FALSE(thumbnail_outdated(app, page));
}

TEST_F(Thumbnails, DuringAGestureAtMostEveryQuarterSecondAndOnceAtRelease) {
  catch_up();
  f.services.advance(1s);
  auto drag_frame = [&] {
    app.project.pages[0].elements[0].frame.origin.x += 1;
    app.mark_changed();  // every drag frame stamps the page
    return frame(true);
  };
  // Frames of 16 ms: the first change renders, then the throttle holds for 250 ms.
  int renders = 0;
  for (int i = 0; i < 40; ++i) renders += static_cast<int>(drag_frame().size());  // 640 ms
  EXPECT_EQ(renders, 3);  // at 0, 256 and 512 ms
  EXPECT_TRUE(thumbnail_outdated(app, app.project.pages[0]));
  // The release: the next frame without a button down shows the final state.
  EXPECT_EQ(frame(false), (Names{"Page 1"}));
  EXPECT_FALSE(thumbnail_outdated(app, app.project.pages[0]));
  EXPECT_EQ(frame(false), Names{});
}

TEST_F(Thumbnails, ANewPageShowsAtOnceEvenDuringAGesture) {
  catch_up();
  app.project.pages.push_back(test::make_test_project(1, 1).pages[0]);
  app.project.pages.back().name = "Fresh";
  EXPECT_EQ(frame(true), (Names{"Fresh"}));
}

TEST_F(Thumbnails, AFailedRenderKeepsTheCacheAndIsTriedAgainWithoutForcingFrames) {
  app.project.pages.resize(1);
  fake.fail = true;
  EXPECT_EQ(frame(), (Names{"Page 1"}));
  EXPECT_FALSE(last.textures[0]);
  EXPECT_TRUE(app.thumbnail_textures.empty());
  EXPECT_FALSE(last.pending);  // tried at this revision: no frame is forced for it
  EXPECT_EQ(frame(), (Names{"Page 1"}));  // but a frame that comes tries again
  fake.fail = false;
  EXPECT_EQ(frame(), (Names{"Page 1"}));
  EXPECT_TRUE(last.textures[0]);
  EXPECT_EQ(frame(), Names{});
}

TEST_F(Thumbnails, APageWithoutARecordedRevisionRendersOnce) {
  app.project.pages.resize(1);
  EXPECT_EQ(frame(), (Names{"Page 1"}));
  EXPECT_EQ(app.thumbnail_textures.at(app.project.pages[0].id).revision, 0u);
  EXPECT_EQ(frame(), Names{});
}

// A page that has a thumbnail is drawn again off the frame: its old thumbnail shows
// until the new one is finished, and the panel keeps asking for frames meanwhile.
TEST_F(Thumbnails, AChangedPageIsDrawnAgainOffTheFrame) {
  std::atomic<int> drawn{0};
  OffFrameRenders<ComicPage> worker([&](const ComicPage&) {
    ++drawn;
    return two_by_two();
  });
  catch_up();
  fake.off = &worker;
  TextureHandle old = app.thumbnail_textures.at(app.project.pages[0].id).texture;
  app.project.pages[0].elements[0].frame.origin.x += 1;
  app.mark_changed();  // the current page, 0
  EXPECT_EQ(frame(), Names{});  // nothing drawn on the frame
  EXPECT_EQ(last.textures[0], old);
  EXPECT_TRUE(last.pending);
  for (int i = 0; i < 400 && app.thumbnail_textures.at(app.project.pages[0].id).texture == old; ++i) {
    std::this_thread::sleep_for(5ms);
    frame();
  }
  EXPECT_NE(last.textures[0], old);
  EXPECT_EQ(app.thumbnail_textures.at(app.project.pages[0].id).revision, page_revision(app, app.project.pages[0].id));
  EXPECT_EQ(drawn, 1);
  frame();
  EXPECT_FALSE(last.pending);
}

// A page stamped with a new revision keeps its thumbnail while its content is the same: each
// edit draws again exactly the pages it changed, and so do its undo and its redo (an undo
// stamps every page).
TEST_F(Thumbnails, OnlyPagesWhoseContentChangedAreDrawnAgainAcrossUndoAndRedo) {
  struct Case {
    const char* what;
    std::function<void(EditorApp&)> edit;  // after the checkpoint
    Names drawn;
  };
  auto bytes = [](std::uint8_t v) { return ImageData(std::vector<std::uint8_t>(64, v)); };
  const Case cases[] = {
      {"a nudge on the current page", [](EditorApp& a) {
         a.project.pages[2].elements[0].frame.origin.x += 1;
         a.mark_changed();
       }, {"Page 3"}},
      {"the title alone", [](EditorApp& a) {
         a.project.title = "Another Title";
         a.mark_changed();
       }, {}},
      {"one page's paper, every page stamped", [](EditorApp& a) {
         a.project.pages[3].backgroundHex = "#000000";
         a.stamp_all_pages();
       }, {"Page 4"}},
      {"equal photo bytes in another buffer", [&](EditorApp& a) {
         a.project.pages[0].elements[0].imageData = bytes(7);
         a.stamp_all_pages();
       }, {"Page 1"}},
      {"a photo moved to the page's other element", [](EditorApp& a) {
         ComicPage& page = a.project.pages[4];
         std::swap(page.elements[0].imageData, page.elements[1].imageData);
         a.stamp_all_pages();
       }, {"Page 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.thumbnail_textures.clear();
    app.undo_stack.clear();
    app.redo_stack.clear();
    app.project = test::make_test_project(5, 2);
    for (auto& page : app.project.pages) page.elements[0].imageData = bytes(7);
    app.current_page = 2;
    app.stamp_all_pages();
    catch_up();
    std::map<PageId, TextureHandle> before;
    for (const auto& [id, entry] : app.thumbnail_textures) before[id] = entry.texture;

    app.checkpoint();
    c.edit(app);
    EXPECT_EQ(drawn_until_current(), c.drawn);
    for (const auto& page : app.project.pages) {
      const bool redrawn = std::find(c.drawn.begin(), c.drawn.end(), page.name) != c.drawn.end();
      EXPECT_EQ(app.thumbnail_textures.at(page.id).texture == before.at(page.id), !redrawn) << page.name;
    }
    app.undo();
    EXPECT_EQ(drawn_until_current(), c.drawn) << "undo";
    app.redo();
    EXPECT_EQ(drawn_until_current(), c.drawn) << "redo";
    for (const auto& page : app.project.pages) EXPECT_FALSE(thumbnail_outdated(app, page)) << page.name;
  }
}

// An undo that comes before the worker finished the changed page: the thumbnail already shows the
// page as it stands again, and the late picture of the state undone is not taken.
TEST_F(Thumbnails, APictureOfAStateUndoneMeanwhileIsNotTaken) {
  std::mutex gate;
  std::unique_lock held(gate);
  std::atomic<int> drawn{0};
  OffFrameRenders<ComicPage> worker([&](const ComicPage&) {
    std::lock_guard wait(gate);
    ++drawn;
    return two_by_two();
  });
  catch_up();
  fake.off = &worker;
  const TextureHandle shown = app.thumbnail_textures.at(app.project.pages[0].id).texture;
  app.checkpoint();
  app.project.pages[0].elements[0].frame.origin.x += 1;
  app.mark_changed();
  frame();  // asks the worker, which waits at the gate
  EXPECT_TRUE(thumbnail_outdated(app, app.project.pages[0]));
  app.undo();
  frame();
  EXPECT_FALSE(thumbnail_outdated(app, app.project.pages[0]));
  held.unlock();
  for (int i = 0; i < 400 && (drawn == 0 || last.pending); ++i) {
    std::this_thread::sleep_for(5ms);
    frame();
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_FALSE(last.pending);
  EXPECT_TRUE(last.current);
  EXPECT_EQ(app.thumbnail_textures.at(app.project.pages[0].id).texture, shown);
  EXPECT_EQ(fake.renders, Names{});
}

// The program's own worker draws a page while the frame draws the same page: both read the
// shared photo cache and the one font set (through faces of their own) at the same time, and
// the pictures are the same (a thread-sanitizer build checks the sharing).
TEST(ThumbnailWorker, DrawsThePageTheFrameDrawsAtTheSameTimeAlike) {
  const bridge::Fonts fonts = bridge::load_fonts();
  ASSERT_TRUE(fonts && fonts->set);
  auto renderer = make_core_thumbnail_renderer(fonts);
  OffFrameRenders<ComicPage>* worker = renderer->off_frame_thumbnails();
  ASSERT_NE(worker, nullptr);
  const ComicPage page = bridge::sample_project().pages.at(0);
  for (std::uint64_t round = 1; round <= 3; ++round) {
    shared_photo_cache().clear();  // both sides decode the photos again, side by side
    worker->request(page.id, page.clone(), round);
    const std::optional<RgbaBitmap> here = renderer->render_thumbnail(page, kThumbnailPixels);
    ASSERT_TRUE(here);
    std::vector<OffFrameRenders<ComicPage>::Done> done;
    for (int i = 0; i < 2000 && done.empty(); ++i) {
      done = worker->take_done();
      if (done.empty()) std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].fingerprint, round);
    ASSERT_TRUE(done[0].bitmap);
    EXPECT_EQ(done[0].bitmap->width, here->width);
    EXPECT_EQ(done[0].bitmap->height, here->height);
    EXPECT_TRUE(done[0].bitmap->pixels == here->pixels);
  }
}

// The program's own renderers on pages of camera-like photos: the thumbnails decode each photo
// once, at a reduction, and the canvas the current page's photos at their own size; a nudge and
// its undo decode nothing; another photo placed decodes that photo alone (once for each), and its
// undo nothing. The shared photo cache holds two of the canvas's copies here, as it holds a few
// of a large project's: the small copies, kept apart, still serve every thumbnail.
TEST(ThumbnailWorker, ANudgeAndItsUndoDecodeNothing) {
  struct Budget {
    Budget() { shared_photo_cache().set_budget(10u * 1024 * 1024); }
    ~Budget() { shared_photo_cache().set_budget(PhotoCache::shared_budget_bytes()); }
  } small_budget;
  const bridge::Fonts fonts = bridge::load_fonts();
  ASSERT_TRUE(fonts && fonts->set);
  constexpr std::uint32_t kW = 2400, kH = 1800;
  std::vector<std::uint8_t> rgb(std::size_t{kW} * kH * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i * 7) / 1000 + i % 13);
  const std::vector<std::uint8_t> jpeg = encode_jpeg_rgb(rgb, kW, kH, 85).value();

  test::AppFixture f;
  EditorApp& app = f.app;
  app.fonts = fonts;
  app.project = test::make_test_project(3, 2);
  for (auto& page : app.project.pages)
    for (auto& e : page.elements) e.imageData = ImageData(std::vector<std::uint8_t>(jpeg));  // each its own buffer
  app.stamp_all_pages();
  ThumbnailScheduler scheduler;
  test::FakeTextureFactory factory;
  // Frames (the canvas's texture pass and the thumbnail pass) until every thumbnail is current;
  // the images decoded meanwhile, at full size and at a reduction.
  auto settle = [&] {
    const ImageDecodeCounts before = image_decode_counts();
    for (int i = 0; i < 2000; ++i) {
      auto canvas = make_core_canvas_renderer(app.fonts);
      CanvasTextureServices services{*canvas, factory, {}};
      (void)texture_pass(app, *app.current_page_ptr(), services);
      auto renderer = make_core_thumbnail_renderer(app.fonts);
      if (thumbnail_pass(app, scheduler, *renderer, factory, false, f.services.now()).current) break;
      std::this_thread::sleep_for(5ms);
    }
    const ImageDecodeCounts after = image_decode_counts();
    return std::pair{after.full - before.full, after.reduced - before.reduced};
  };
  using Decodes = std::pair<std::uint64_t, std::uint64_t>;
  EXPECT_EQ(settle(), (Decodes{2, 6}));

  app.checkpoint();
  app.project.pages[0].elements[0].frame.origin.x += 1;
  app.mark_changed();
  EXPECT_EQ(settle(), (Decodes{0, 0})) << "nudge";
  app.undo();
  EXPECT_EQ(settle(), (Decodes{0, 0})) << "undo";

  app.checkpoint();
  app.project.pages[0].elements[1].set_image(ImageData(std::vector<std::uint8_t>(jpeg)));
  app.mark_changed();
  EXPECT_EQ(settle(), (Decodes{1, 1})) << "another photo";
  app.undo();
  EXPECT_EQ(settle(), (Decodes{0, 0})) << "its undo";
}

}  // namespace
}  // namespace vantrel
