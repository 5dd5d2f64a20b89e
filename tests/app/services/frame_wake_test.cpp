// Threads whose results the interface waits for wake the sleeping frame loop
// once they have handed the result over: a job of the platform services (its
// channel already settled when the loop looks) and a picture drawn off the frame.
#include "app/services/frame_wake.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/canvas/off_frame_pictures.h"
#include "app/jobs/job_channel.h"
#include "app/services/platform_services.h"
#include "app/support/canvas_fakes.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

std::atomic<int> g_wakes{0};

struct CountedWakes {
  CountedWakes() {
    g_wakes = 0;
    set_frame_wake([] { ++g_wakes; });
  }
  ~CountedWakes() { set_frame_wake(nullptr); }
  // Waits (two seconds at most) for `n` wakes.
  bool reach(int n) {
    for (int i = 0; i < 400 && g_wakes.load() < n; ++i) std::this_thread::sleep_for(5ms);
    return g_wakes.load() >= n;
  }
};

TEST(FrameWake, AFinishedJobWakesTheLoopWithItsChannelSettled) {
  CountedWakes wakes;
  for (bool sends : {true, false}) {
    SCOPED_TRACE(sends ? "a job that sends" : "a job that ends without a message");
    g_wakes = 0;
    auto [tx, rx] = JobChannel<int>::make();
    auto sender = std::make_shared<JobChannel<int>::Sender>(std::move(tx));
    PlatformServices services;
    ASSERT_TRUE(services.start_job([sender = std::move(sender), sends] {
      if (sends) sender->send(7);
    }));
    ASSERT_TRUE(wakes.reach(1));
    std::optional<int> got;
    // Woken, the loop finds the message, or the sender gone: never a channel still waiting.
    EXPECT_EQ(rx.try_receive(got), sends ? JobChannel<int>::Poll::Message : JobChannel<int>::Poll::Disconnected);
  }
}

TEST(FrameWake, APictureDrawnOffTheFrameWakesTheLoop) {
  CountedWakes wakes;
  OffFramePictures pictures([](const PictureJob&) -> std::optional<RgbaBitmap> { return test::solid_bitmap(4, 4); });
  ComicElement e = ComicElement::create(ElementKind::Panel, {10, 10});
  pictures.request(e.id, PictureJob{e, 1.0f, 0.0f}, 1);
  ASSERT_TRUE(wakes.reach(1));
  EXPECT_EQ(pictures.take_done().size(), 1u);
}

TEST(FrameWake, WithoutALoopWakingDoesNothing) {
  set_frame_wake(nullptr);
  wake_frame();  // no crash, nothing to wake
}

}  // namespace
}  // namespace vantrel
