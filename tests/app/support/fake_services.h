// A replaceable platform for application tests: a settable clock, a scratch
// settings folder, scripted dialogs and clipboard, and jobs held until run.
#pragma once

#include <deque>

#include "app/services/app_services.h"

namespace vantrel::test {

class FakeServices final : public AppServices {
 public:
  explicit FakeServices(std::filesystem::path settings) : settings_(std::move(settings)) {}

  Instant clock = Instant{} + std::chrono::hours(1);
  std::deque<std::function<void()>> jobs;  // started jobs, run on demand
  bool refuse_threads = false;
  std::optional<ClipboardImage> image;
  std::optional<std::string> text;
  // The save dialog's scripted answer and what it was asked; the default handler's calls.
  struct SaveRequest {
    std::string title;
    std::vector<DialogFilter> filters;
    std::string suggested_name;
  };
  std::optional<std::filesystem::path> save_answer;
  std::vector<SaveRequest> save_requests;
  bool launch_fails = false;
  std::vector<std::filesystem::path> opened_paths, shown_in_folder;
  std::vector<std::string> opened_urls;

  void advance(std::chrono::milliseconds d) { clock += d; }
  // Runs the oldest held job; false when none waits.
  bool run_next_job() {
    if (jobs.empty()) return false;
    auto body = std::move(jobs.front());
    jobs.pop_front();
    body();
    return true;
  }

  Instant now() override { return clock; }
  std::filesystem::path settings_dir() override { return settings_; }
  std::optional<std::filesystem::path> pick_open_file(const std::string&, const std::vector<DialogFilter>&) override {
    return std::nullopt;
  }
  std::vector<std::filesystem::path> pick_open_files(const std::string&, const std::vector<DialogFilter>&) override {
    return {};
  }
  std::optional<std::filesystem::path> pick_save_file(const std::string& title, const std::vector<DialogFilter>& filters,
                                                      const std::string& suggested_name) override {
    save_requests.push_back({title, filters, suggested_name});
    return save_answer;
  }
  std::optional<ClipboardImage> clipboard_image() override { return image; }
  std::optional<std::string> clipboard_text() override { return text; }
  void set_clipboard_text(const std::string& t) override { text = t; }
  bool open_path(const std::filesystem::path& p) override {
    opened_paths.push_back(p);
    return !launch_fails;
  }
  bool show_in_folder(const std::filesystem::path& p) override {
    shown_in_folder.push_back(p);
    return !launch_fails;
  }
  bool open_url(const std::string& url) override {
    opened_urls.push_back(url);
    return !launch_fails;
  }
  bool start_job(std::function<void()> body) override {
    if (refuse_threads) return false;
    jobs.push_back(std::move(body));
    return true;
  }

 private:
  std::filesystem::path settings_;
};

}  // namespace vantrel::test
