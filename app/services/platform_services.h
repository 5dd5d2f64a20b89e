// The application's services backed by the real platform: the system clock,
// the settings folder, native dialogs, the clipboard, the default handlers,
// the watch on drags over the window and detached threads.
#pragma once

#include "app/services/app_services.h"

namespace vantrel {

class PlatformServices final : public AppServices {
 public:
  Instant now() override;
  std::filesystem::path settings_dir() override;
  std::optional<std::filesystem::path> pick_open_file(const std::string& title,
                                                      const std::vector<DialogFilter>& filters) override;
  std::vector<std::filesystem::path> pick_open_files(const std::string& title,
                                                     const std::vector<DialogFilter>& filters) override;
  std::optional<std::filesystem::path> pick_save_file(const std::string& title,
                                                      const std::vector<DialogFilter>& filters,
                                                      const std::string& suggested_name) override;
  std::optional<ClipboardImage> clipboard_image() override;
  std::optional<std::string> clipboard_text() override;
  void set_clipboard_text(const std::string& text) override;
  bool open_path(const std::filesystem::path& path) override;
  bool show_in_folder(const std::filesystem::path& path) override;
  bool open_url(const std::string& url) override;
  bool files_dragged_over(bool window_holds_button) override;
  bool start_job(std::function<void()> body) override;

  // Job threads that have not finished yet (across every instance).
  static int jobs_running();
};

}  // namespace vantrel
