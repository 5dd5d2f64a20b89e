/*
 * Opens the start project through one helper, on a background thread or, when none could be
 * started, on the caller's thread inside take(). An empty result_ is what tells take() to open the
 * file itself.
 */
#include "app/state/start_file.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

#include "app/bridge/core_bridge.h"
#include "app/canvas/canvas_textures.h"

namespace vantrel {
namespace {

// hardware_concurrency() may report 0, which max() turns into 1 thread; 9 cores give 4.
Result<OpenedProject> open_with_first_page(const std::filesystem::path& path) {
  try {
    // Half the cores: the window, its OpenGL context and the interface fonts are made meanwhile.
    Result<OpenedProject> opened =
        bridge::open_project_file(path, nullptr, std::max(1u, std::thread::hardware_concurrency() / 2));
    if (opened && !opened->project.pages.empty())
      bridge::decode_page_photos(opened->project.pages.front(), kPhotoDecodeTarget);
    return opened;
  } catch (const std::bad_alloc&) {
    return make_error("Out of memory");
  }
}

}  // namespace

std::filesystem::path full_start_path(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full;
}

StartFileOpening StartFileOpening::begin(const std::filesystem::path& path) {
  StartFileOpening opening;
  opening.path_ = full_start_path(path);
  try {
    // std::async copies path_, so the thread does not depend on the object returned here. The
    // async policy rules out a deferred open that would only run in get().
    opening.result_ = std::async(std::launch::async, open_with_first_page, opening.path_);
  } catch (const std::system_error&) {
    // No thread: take() opens it.
  } catch (const std::bad_alloc&) {
  }
  return opening;
}

Result<OpenedProject> StartFileOpening::take() {
  if (!result_) return open_with_first_page(path_);
  Result<OpenedProject> opened = result_->get();
  result_.reset();
  return opened;
}

}  // namespace vantrel
