// StartFileOpening: the file named at start, opened (its first page's photos decoded too) on a
// thread of its own while the window and the interface fonts are made, so that a large project
// costs the start-up little more than the slower of the two. EditorApp::create takes the result.
#pragma once

#include <filesystem>
#include <future>
#include <optional>

#include "project/project_file.h"
#include "util/result.h"

namespace vantrel {

// A path named relative to the folder the program started in, in full (the recent entry and the
// save target must still name the file after a start elsewhere); as given when that fails.
std::filesystem::path full_start_path(const std::filesystem::path& path);

class StartFileOpening {
 public:
  // Begins opening `path` in full. When no thread can be started the open happens in take().
  static StartFileOpening begin(const std::filesystem::path& path);

  const std::filesystem::path& path() const { return path_; }
  // The open's result, waiting for it; once only.
  Result<OpenedProject> take();

 private:
  std::filesystem::path path_;
  std::optional<std::future<Result<OpenedProject>>> result_;
};

}  // namespace vantrel
