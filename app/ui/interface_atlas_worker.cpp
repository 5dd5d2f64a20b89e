#include "app/ui/interface_atlas_worker.h"

#include <new>
#include <system_error>
#include <utility>

#include "app/services/frame_wake.h"

namespace vantrel::ui {

InterfaceAtlasWorker::InterfaceAtlasWorker(Build build) : build_(std::move(build)) {
  try {
    worker_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

InterfaceAtlasWorker::~InterfaceAtlasWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void InterfaceAtlasWorker::request(InterfaceAtlasInput input) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(input);
  }
  wake_.notify_one();
}

bool InterfaceAtlasWorker::on_the_way() const {
  std::lock_guard lock(mutex_);
  return waiting_.has_value() || building_ || done_ != nullptr;
}

std::unique_ptr<BuiltInterfaceAtlas> InterfaceAtlasWorker::take() {
  if (!worker_.joinable()) {
    std::optional<InterfaceAtlasInput> input;
    {
      std::lock_guard lock(mutex_);
      input = std::exchange(waiting_, std::nullopt);
    }
    if (input) {
      std::unique_ptr<BuiltInterfaceAtlas> built = build_safely(*input);
      std::lock_guard lock(mutex_);
      if (built) done_ = std::move(built);
    }
  }
  std::lock_guard lock(mutex_);
  return std::move(done_);
}

std::unique_ptr<BuiltInterfaceAtlas> InterfaceAtlasWorker::build_safely(const InterfaceAtlasInput& input) {
  try {
    return build_(input);
  } catch (...) {
    return nullptr;  // the interface keeps the atlas it has
  }
}

void InterfaceAtlasWorker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
    if (stop_) return;
    InterfaceAtlasInput input = std::move(*waiting_);
    waiting_.reset();
    building_ = true;
    lock.unlock();
    std::unique_ptr<BuiltInterfaceAtlas> built = build_safely(input);
    lock.lock();
    building_ = false;
    // A newer atlas holds every character of one not yet taken: the older one goes.
    std::unique_ptr<BuiltInterfaceAtlas> replaced;
    if (built) replaced = std::exchange(done_, std::move(built));
    lock.unlock();
    replaced.reset();
    // The interface swaps it in on its next frame (or sees the build failed); the wake runs
    // outside the lock.
    wake_frame();
    lock.lock();
  }
}

}  // namespace vantrel::ui
