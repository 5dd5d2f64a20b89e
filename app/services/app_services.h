// The platform services the application uses (clock, settings folder, file
// dialogs, clipboard, opening files, drags over the window, job threads), behind
// one interface that tests replace with a fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

struct DialogFilter {
  std::string name;                     // "Vantrel Project"
  std::vector<std::string> extensions;  // lower case, without the dot
};

struct ClipboardImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA rows, top first
};

class AppServices {
 public:
  virtual ~AppServices() = default;

  // ---- Clock and storage
  virtual Instant now() = 0;
  virtual std::filesystem::path settings_dir() = 0;  // prefs and recovery file

  // ---- Native file dialogs (block the frame; none or empty when cancelled)
  virtual std::optional<std::filesystem::path> pick_open_file(const std::string& title,
                                                              const std::vector<DialogFilter>& filters) = 0;
  virtual std::vector<std::filesystem::path> pick_open_files(const std::string& title,
                                                             const std::vector<DialogFilter>& filters) = 0;
  // The chosen path carries the filter's extension when the user typed none.
  virtual std::optional<std::filesystem::path> pick_save_file(const std::string& title,
                                                              const std::vector<DialogFilter>& filters,
                                                              const std::string& suggested_name) = 0;

  // ---- System clipboard
  virtual std::optional<ClipboardImage> clipboard_image() = 0;
  virtual std::optional<std::string> clipboard_text() = 0;
  virtual void set_clipboard_text(const std::string& text) = 0;

  // ---- Opening with the system's default handler (never through a shell)
  virtual bool open_path(const std::filesystem::path& path) = 0;
  virtual bool show_in_folder(const std::filesystem::path& path) = 0;
  virtual bool open_url(const std::string& url) = 0;

  // ---- Drags from other programs over the window (the toolkit reports only drops)
  // Whether something is being dragged over the window now. `window_holds_button`:
  // a pointer button went down in the window itself, so a held button is the
  // user's own press there, not a drag.
  virtual bool files_dragged_over(bool window_holds_button) = 0;

  // ---- Background jobs: runs `body` on a thread of its own, detached.
  // False when no thread could be started (the body then never runs).
  virtual bool start_job(std::function<void()> body) = 0;
};

}  // namespace vantrel
