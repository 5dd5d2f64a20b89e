// The editor's section on saving and opening, on a generated comic of 50 pages of 12-megapixel
// photos beside the sample page: open, the autosave job after a small edit (the first after
// opening, and a later one), the autosave with nothing new since the last (as the program decides
// it, and the job run anyway), and Ctrl+S after a small edit. Each figure is min / median of three
// runs: CPU time of every thread of the process, wall time, and the bytes written and read through
// system calls. The edit moves one balloon by one point. The project file is copied fresh for each
// run and sits in the page cache when it is opened.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/commands/project_commands.h"
#include "app/jobs/background_jobs.h"
#include "app/state/editor_app.h"
#include "app_stand_ins.h"
#include "bench_support.h"
#include "large_projects.h"

namespace bench::saving {

// Bytes read and written through system calls so far ("rchar", "wchar" of /proc/self/io).
inline std::pair<double, double> process_io_bytes() {
  std::ifstream in("/proc/self/io");
  std::string key;
  double value = 0, read = 0, written = 0;
  while (in >> key >> value) {
    if (key == "rchar:") read = value;
    if (key == "wchar:") written = value;
  }
  return {read, written};
}

struct SavingStep {
  std::vector<double> cpu_s, wall_s, written, read;
};

// Runs `step` once, adding its CPU time, wall time and bytes to `into`.
inline bool measure_saving_step(SavingStep& into, const std::function<bool()>& step) {
  const double cpu0 = process_cpu_ms(), wall0 = now_seconds();
  const auto [read0, written0] = process_io_bytes();
  const bool ok = step();
  const auto [read1, written1] = process_io_bytes();
  into.cpu_s.push_back(ok ? (process_cpu_ms() - cpu0) / 1e3 : -1.0);
  into.wall_s.push_back(ok ? now_seconds() - wall0 : -1.0);
  into.written.push_back(written1 - written0);
  into.read.push_back(read1 - read0);
  return ok;
}

// One balloon moved by one point, through the edit protocol.
inline void nudge_one_balloon(vantrel::EditorApp& app) {
  app.checkpoint();
  for (vantrel::ComicElement& e : app.project.pages.front().elements)
    if (e.kind == vantrel::ElementKind::Balloon) {
      e.frame.origin.x += 1.0;
      break;
    }
  app.mark_changed();
}

inline bool autosave_now(vantrel::EditorApp& app) {
  vantrel::start_autosave(app);
  vantrel::poll_autosave(app);
  return !app.autosaving && std::filesystem::exists(app.recovery_path());
}

inline void print_saving_row(const char* what, const char* project, const SavingStep& s) {
  const Stats cpu = stats_of(s.cpu_s), wall = stats_of(s.wall_s), written = stats_of(s.written),
              read = stats_of(s.read);
  const double mib = 1024.0 * 1024.0;
  std::printf("%-45s %-12s %s ms CPU  %s ms wall  %7.1f / %7.1f MiB written  %7.1f / %7.1f MiB read\n", what,
              project, ms(cpu).c_str(), ms(wall).c_str(), written.min / mib, written.median / mib, read.min / mib,
              read.median / mib);
}

// The saving figures of one project file, printed as rows.
inline void saving_rows(const char* label, const std::filesystem::path& master, const std::filesystem::path& work) {
  SavingStep open, first_autosave, unchanged_due, unchanged_autosave, later_autosave, ctrl_s;
  bool ok = true;
  for (int run = 0; run < kRuns && ok; ++run) {
    const std::filesystem::path settings = work / ("settings-" + std::to_string(run));
    std::filesystem::remove_all(settings);
    std::filesystem::create_directories(settings);
    const std::filesystem::path file = work / "project.vantrel";
    std::filesystem::copy_file(master, file, std::filesystem::copy_options::overwrite_existing);
    NoServices services(settings, true);
    vantrel::EditorApp app(services);
    app.settings_dir = settings;
    ok = ok && measure_saving_step(open, [&] {
      vantrel::open_project_path(app, file);
      return app.project_path.has_value();
    });
    nudge_one_balloon(app);
    ok = ok && measure_saving_step(first_autosave, [&] { return autosave_now(app); });
    // Fifteen seconds on with nothing new: what the program does, then the job run anyway.
    ok = ok && measure_saving_step(unchanged_due, [&] {
      return !vantrel::autosave_due(app, vantrel::Clock::now() + std::chrono::seconds(16)) || autosave_now(app);
    });
    ok = ok && measure_saving_step(unchanged_autosave, [&] { return autosave_now(app); });
    nudge_one_balloon(app);
    ok = ok && measure_saving_step(later_autosave, [&] { return autosave_now(app); });
    nudge_one_balloon(app);
    ok = ok && measure_saving_step(ctrl_s, [&] { return vantrel::save_current_project(app, false); });
    std::filesystem::remove_all(settings);
  }
  if (!ok) {
    std::printf("%-45s %-12s failed\n", "saving", label);
    return;
  }
  print_saving_row("open (Open command, file in the page cache)", label, open);
  print_saving_row("autosave job, small edit, first after open", label, first_autosave);
  print_saving_row("autosave when due, nothing new since the last", label, unchanged_due);
  print_saving_row("autosave job run anyway, nothing new", label, unchanged_autosave);
  print_saving_row("autosave job, small edit, a later one", label, later_autosave);
  print_saving_row("Ctrl+S onto the opened file, small edit", label, ctrl_s);
}

// The section: the large comic, then the sample page.
inline void section() {
  std::printf("== saving and opening (min / median of %d runs; load average %.1f)\n", kRuns, load_average());
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("vantrel-bench-saving-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  const std::filesystem::path comic = cached_project_file("comic-50.vantrel", [] { return photo_comic_project(50); });
  const std::filesystem::path sample =
      cached_project_file("sample-page.vantrel", [] { return vantrel::create_sample_project(); });
  std::printf("comic: %.0f MiB file, 50 pages of four 12-megapixel JPEGs; sample: %.2f MiB, the sample page\n",
              static_cast<double>(std::filesystem::file_size(comic)) / (1024.0 * 1024.0),
              static_cast<double>(std::filesystem::file_size(sample)) / (1024.0 * 1024.0));
  saving_rows("50-page comic", comic, work);
  saving_rows("sample page", sample, work);
  std::filesystem::remove_all(work);
  std::printf("load average at the end: %.1f\n", load_average());
}

}  // namespace bench::saving
