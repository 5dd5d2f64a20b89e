// A replaceable platform for application tests: a settable clock, a scratch
// settings folder, scripted dialogs and clipboard, a settable drag over the
// window, and jobs held until run.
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
  // The answer of every several-files dialog (empty: cancelled); logged as Open.
  std::vector<std::filesystem::path> open_files_answer;

  // Scripted single-file dialogs: each call takes the next answer (none left
  // or an empty answer: cancelled) and is logged.
  struct DialogCall {
    enum class Kind : std::uint8_t { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::vector<DialogFilter> filters;
    std::string suggested_name;
  };
  std::deque<std::optional<std::filesystem::path>> open_answers, save_answers;
  std::vector<DialogCall> dialog_calls;
  // The default handler's calls (opening a file, a folder, a web address).
  bool launch_fails = false;
  std::vector<std::filesystem::path> opened_paths, shown_in_folder;
  std::vector<std::string> opened_urls;
  // The platform's answer on a drag over the window, and what each question said of
  // the window's own buttons.
  bool dragged_over = false;
  std::vector<bool> drag_questions;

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
  std::optional<std::filesystem::path> pick_open_file(const std::string& title,
                                                      const std::vector<DialogFilter>& filters) override {
    dialog_calls.push_back({DialogCall::Kind::Open, title, filters, {}});
    return next_answer(open_answers);
  }
  std::vector<std::filesystem::path> pick_open_files(const std::string& title,
                                                     const std::vector<DialogFilter>& filters) override {
    dialog_calls.push_back({DialogCall::Kind::Open, title, filters, {}});
    return open_files_answer;
  }
  std::optional<std::filesystem::path> pick_save_file(const std::string& title, const std::vector<DialogFilter>& filters,
                                                      const std::string& suggested) override {
    dialog_calls.push_back({DialogCall::Kind::Save, title, filters, suggested});
    return next_answer(save_answers);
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
  bool files_dragged_over(bool window_holds_button) override {
    drag_questions.push_back(window_holds_button);
    return dragged_over;
  }
  bool start_job(std::function<void()> body) override {
    if (refuse_threads) return false;
    jobs.push_back(std::move(body));
    return true;
  }

 private:
  static std::optional<std::filesystem::path> next_answer(std::deque<std::optional<std::filesystem::path>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
  std::filesystem::path settings_;
};

}  // namespace vantrel::test
