#include "app/frame/rest_release.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel {
namespace {

// The release comes once per rest, kRestSeconds after the last busy frame, and the loop is told
// when to wake for it; a busy frame before then puts it off.
TEST(RestRelease, ComesOnceAfterTheRestAndTellsTheLoopWhenToWake) {
  using namespace std::chrono_literals;
  const Instant t0{};
  struct Step {
    double at;  // seconds after t0
    bool busy;
    bool release;
    std::optional<double> wake_in;
  };
  const Step steps[] = {
      {0.0, false, false, std::nullopt},  // nothing happened yet: nothing to give back
      {1.0, true, false, 5.0},            // an edit
      {3.0, false, false, 3.0},
      {4.0, true, false, 5.0},            // another edit puts the release off
      {8.5, false, false, 0.5},
      {9.0, false, true, std::nullopt},   // rested: release, once
      {20.0, false, false, std::nullopt},
      {21.0, true, false, 5.0},
      {30.0, false, true, std::nullopt},  // woken late: still released
  };
  RestRelease rest;
  for (const Step& s : steps) {
    std::optional<double> wake_in = -1.0;
    const Instant now = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.at));
    EXPECT_EQ(rest.after_frame(s.busy, now, wake_in), s.release) << "at " << s.at;
    ASSERT_EQ(wake_in.has_value(), s.wake_in.has_value()) << "at " << s.at;
    if (wake_in) {
      EXPECT_NEAR(*wake_in, *s.wake_in, 1e-6) << "at " << s.at;
    }
  }
}

}  // namespace
}  // namespace vantrel
