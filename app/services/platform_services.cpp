/*
 * Passes dialogs, clipboard, opening and drag checks to the platform layer, converting filters and
 * pictures between the application's types and the platform's. Jobs are handled here instead: each
 * runs on a detached thread and is tallied in one process-wide counter. A job ends in a fixed
 * order: the body runs, the body is destroyed, the count drops, the frame loop is woken.
 */
#include "app/services/platform_services.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "app/prefs/app_prefs.h"
#include "app/services/frame_wake.h"
#include "platform/platform.h"

namespace vantrel {

namespace {
std::vector<platform::FileFilter> to_platform(const std::vector<DialogFilter>& filters) {
  std::vector<platform::FileFilter> out;
  for (const auto& f : filters) out.push_back({f.name, f.extensions});
  return out;
}
}  // namespace

Instant PlatformServices::now() { return Clock::now(); }
std::filesystem::path PlatformServices::settings_dir() { return app_data_dir(); }

std::optional<std::filesystem::path> PlatformServices::pick_open_file(const std::string& title,
                                                                      const std::vector<DialogFilter>& filters) {
  return platform::pick_open_file(title, to_platform(filters));
}

std::vector<std::filesystem::path> PlatformServices::pick_open_files(const std::string& title,
                                                                     const std::vector<DialogFilter>& filters) {
  return platform::pick_open_files(title, to_platform(filters));
}

std::optional<std::filesystem::path> PlatformServices::pick_save_file(const std::string& title,
                                                                      const std::vector<DialogFilter>& filters,
                                                                      const std::string& suggested_name) {
  return platform::pick_save_file(title, to_platform(filters), suggested_name);
}

std::optional<ClipboardImage> PlatformServices::clipboard_image() {
  auto px = platform::clipboard_image();
  if (!px) return std::nullopt;
  return ClipboardImage{px->width, px->height, std::move(px->rgba)};
}

std::optional<std::string> PlatformServices::clipboard_text() { return platform::clipboard_text(); }
void PlatformServices::set_clipboard_text(const std::string& text) { platform::set_clipboard_text(text); }
bool PlatformServices::open_path(const std::filesystem::path& path) { return platform::open_with_default_app(path); }
bool PlatformServices::show_in_folder(const std::filesystem::path& path) { return platform::show_in_folder(path); }
bool PlatformServices::open_url(const std::string& url) { return platform::open_url(url); }

bool PlatformServices::files_dragged_over(bool window_holds_button) {
  return platform::drag_over_window(window_holds_button);
}

namespace {
std::atomic<int> g_jobs_running{0};
}

int PlatformServices::jobs_running() { return g_jobs_running.load(); }

bool PlatformServices::start_job(std::function<void()> body) {
  // Counted before the thread exists, so a job that finishes at once cannot take the count below
  // zero.
  g_jobs_running.fetch_add(1);
  try {
    std::thread([body = std::move(body)]() mutable {
      {
        // Moving the body into a local ties its captures to this inner scope; left in the lambda,
        // they would outlive the wake below. The body must not throw: an exception leaving a
        // thread ends the program, and the handler below sees only a failure to start.
        std::function<void()> run = std::move(body);
        run();
      }  // what the job held (its channel's sender) is gone before the loop looks
      g_jobs_running.fetch_sub(1);
      // Comes after the count has dropped, so a loop woken by this call no longer finds the job in
      // jobs_running.
      wake_frame();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    // No thread started, so nothing else will give back the count taken above.
    g_jobs_running.fetch_sub(1);
    return false;
  }
}

}  // namespace vantrel
