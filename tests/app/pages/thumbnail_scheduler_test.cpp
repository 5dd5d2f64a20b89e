#include "app/pages/thumbnail_scheduler.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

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
  app.project.title = "x";
  app.mark_changed();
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
  OffFrameRenders<ComicPage> worker([&](const ComicPage&) -> std::optional<RgbaBitmap> {
    ++drawn;
    RgbaBitmap b;
    b.width = b.height = 2;
    b.pixels.assign(16, 9);
    return b;
  });
  catch_up();
  fake.off = &worker;
  TextureHandle old = app.thumbnail_textures.at(app.project.pages[0].id).texture;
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

}  // namespace
}  // namespace vantrel
