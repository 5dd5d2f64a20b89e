// Stand-ins for what benchmarks of application code run without: the platform's services
// (never called by the passes measured, but for a settings folder and jobs run at once where a
// benchmark asks) and the GPU (an upload keeps only the texture's size).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/canvas/canvas_textures.h"
#include "app/services/app_services.h"

namespace bench {

class NoServices final : public vantrel::AppServices {
 public:
  NoServices() = default;
  // For the commands and jobs measured: a scratch settings folder, and each job run at once on
  // the calling thread.
  NoServices(std::filesystem::path settings, bool jobs_run_at_once)
      : settings_(std::move(settings)), jobs_run_at_once_(jobs_run_at_once) {}

  vantrel::Instant now() override { return vantrel::Clock::now(); }
  std::filesystem::path settings_dir() override { return settings_; }
  std::optional<std::filesystem::path> pick_open_file(const std::string&,
                                                      const std::vector<vantrel::DialogFilter>&) override {
    return std::nullopt;
  }
  std::vector<std::filesystem::path> pick_open_files(const std::string&,
                                                     const std::vector<vantrel::DialogFilter>&) override {
    return {};
  }
  std::optional<std::filesystem::path> pick_save_file(const std::string&, const std::vector<vantrel::DialogFilter>&,
                                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<vantrel::ClipboardImage> clipboard_image() override { return std::nullopt; }
  std::optional<std::string> clipboard_text() override { return std::nullopt; }
  void set_clipboard_text(const std::string&) override {}
  bool open_path(const std::filesystem::path&) override { return false; }
  bool show_in_folder(const std::filesystem::path&) override { return false; }
  bool open_url(const std::string&) override { return false; }
  bool files_dragged_over(bool) override { return false; }
  bool start_job(std::function<void()> body) override {
    if (!jobs_run_at_once_) return false;
    body();
    return true;
  }

 private:
  std::filesystem::path settings_ = "/nonexistent";
  bool jobs_run_at_once_ = false;
};

class HostTexture final : public vantrel::Texture {
 public:
  HostTexture(int w, int h) : w_(w), h_(h) {}
  std::uintptr_t handle() const override { return 1; }
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  int w_, h_;
};

class HostTextureFactory final : public vantrel::TextureFactory {
 public:
  vantrel::TextureHandle upload(const std::string&, const vantrel::RgbaBitmap& image) override {
    return std::make_shared<HostTexture>(static_cast<int>(image.width), static_cast<int>(image.height));
  }
};

}  // namespace bench
