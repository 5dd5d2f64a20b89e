// Atlases built one at a time off the asking thread, the requests that came during a build
// coalesced into the next one.
#include "app/ui/interface_atlas_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::ui {
namespace {

// A stand-in build that notes what it was asked to build and on which thread, and holds its
// first build until released.
struct GatedBuilds {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  bool fail = false;
  std::vector<std::string> texts;  // in the order built
  std::vector<std::thread::id> threads;
  std::vector<const BuiltInterfaceAtlas*> results;

  std::unique_ptr<BuiltInterfaceAtlas> build(const InterfaceAtlasInput& input) {
    std::unique_lock lock(mutex);
    texts.push_back(input.glyph_text);
    threads.push_back(std::this_thread::get_id());
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
    if (fail) return nullptr;
    auto built = std::make_unique<BuiltInterfaceAtlas>();
    results.push_back(built.get());
    return built;
  }
  void wait_for_builds(std::size_t n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return texts.size() >= n; });
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

InterfaceAtlasInput input_of(std::string text) { return {std::move(text), 1.0f, std::nullopt, std::nullopt}; }

// Takes atlases until nothing is on the way (bounded, so that a fault fails instead of hanging).
std::vector<std::unique_ptr<BuiltInterfaceAtlas>> take_all(InterfaceAtlasWorker& worker) {
  std::vector<std::unique_ptr<BuiltInterfaceAtlas>> taken;
  for (int i = 0; i < 20000 && worker.on_the_way(); ++i) {
    if (auto built = worker.take()) taken.push_back(std::move(built));
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return taken;
}

TEST(InterfaceAtlasWorker, BuildsOffTheAskingThreadAndCoalescesWhatComesDuringABuild) {
  GatedBuilds gate;
  InterfaceAtlasWorker worker([&](const InterfaceAtlasInput& input) { return gate.build(input); });
  EXPECT_FALSE(worker.on_the_way());
  worker.request(input_of("一"));
  EXPECT_TRUE(worker.on_the_way());
  gate.wait_for_builds(1);
  // While the first build runs, two more characters come, one request each.
  worker.request(input_of("一二"));
  worker.request(input_of("一二三"));
  EXPECT_TRUE(worker.on_the_way());
  EXPECT_EQ(worker.take(), nullptr);  // nothing built yet: the interface keeps its atlas
  gate.release();
  std::vector<std::unique_ptr<BuiltInterfaceAtlas>> taken = take_all(worker);

  EXPECT_EQ(gate.texts, (std::vector<std::string>{"一", "一二三"}));
  for (std::thread::id id : gate.threads) EXPECT_NE(id, std::this_thread::get_id());
  ASSERT_EQ(gate.results.size(), 2u);
  // The first atlas may have been taken before the second was done; the last taken is the
  // second, which holds every character.
  ASSERT_FALSE(taken.empty());
  EXPECT_LE(taken.size(), 2u);
  EXPECT_EQ(taken.back().get(), gate.results.back());
  EXPECT_FALSE(worker.on_the_way());
}

TEST(InterfaceAtlasWorker, AFailedBuildLeavesNothingOnTheWay) {
  GatedBuilds gate;
  gate.fail = true;
  gate.release();
  InterfaceAtlasWorker worker([&](const InterfaceAtlasInput& input) { return gate.build(input); });
  worker.request(input_of("一"));
  EXPECT_TRUE(take_all(worker).empty());
  EXPECT_FALSE(worker.on_the_way());
  EXPECT_EQ(gate.texts.size(), 1u);
}

}  // namespace
}  // namespace vantrel::ui
