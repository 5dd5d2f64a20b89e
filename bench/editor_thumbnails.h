// The editor's section on page thumbnails: a 1-point nudge of one element and then one undo
// (which stamps every page), each followed by frames at 60 a second until every page's
// thumbnail shows the page as it stands, as the real program's canvas and pages panel draw them
// (the canvas texture pass and the thumbnail pass with their off-frame workers). For each: the
// images decoded, the wall time until current and the CPU time of every thread meanwhile, on a
// generated comic of 50 pages of four 12-megapixel photos beside 200 sample pages and the
// sample page alone. Three rounds of nudge and undo, min / median.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/canvas/canvas_textures.h"
#include "app/pages/page_cards.h"
#include "app/pages/thumbnail_scheduler.h"
#include "app/state/editor_app.h"
#include "app_stand_ins.h"
#include "bench_support.h"
#include "image/image_decode.h"
#include "large_projects.h"

namespace bench::thumbnails {

// Decodes at the image's own size, and at a reduction (a JPEG decoded at 1/2 to 1/8 of its size).
inline vantrel::ImageDecodeCounts decodes_so_far() { return vantrel::image_decode_counts(); }

// The work from one change until every thumbnail is current.
struct Settle {
  std::uint64_t decodes = 0, full_decodes = 0;
  double wall_ms = 0, cpu_ms = 0;
  bool ok = false;  // current before the time limit
};

// One window's worth of the editor: the canvas frame's texture pass and the pages panel's
// thumbnail pass, frame after frame.
class Editor {
 public:
  Editor(vantrel::ComicProject project, const vantrel::bridge::Fonts& fonts) : app_(services_) {
    app_.fonts = fonts;
    app_.project = std::move(project);
    app_.current_page = 0;
    app_.stamp_all_pages();
  }
  vantrel::EditorApp& app() { return app_; }

  // One frame; true while thumbnails are still to draw.
  bool frame() {
    using namespace vantrel;
    auto canvas = make_core_canvas_renderer(app_.fonts);
    CanvasTextureServices services{*canvas, factory_, {}};
    if (const ComicPage* page = app_.current_page_ptr()) {
      (void)background_texture(app_, *page, services);
      (void)texture_pass(app_, *page, services);
    }
    auto renderer = make_core_thumbnail_renderer(app_.fonts);
    ThumbnailPassResult pass = thumbnail_pass(app_, scheduler_, *renderer, factory_, false, Clock::now());
    bool outdated = pass.pending;
    for (const ComicPage& page : app_.project.pages) outdated = outdated || thumbnail_outdated(app_, page);
    return outdated;
  }

  // Frames at 60 a second until every thumbnail is current (at most `limit_s`).
  Settle settle(double limit_s = 300) {
    Settle s;
    const vantrel::ImageDecodeCounts d0 = decodes_so_far();
    const double c0 = process_cpu_ms();
    const double t0 = now_seconds();
    while (true) {
      const double frame_start = now_seconds();
      if (!frame()) {
        s.ok = true;
        break;
      }
      if (now_seconds() - t0 > limit_s) break;
      const double left = 1.0 / 60.0 - (now_seconds() - frame_start);
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    s.wall_ms = (now_seconds() - t0) * 1e3;
    s.cpu_ms = process_cpu_ms() - c0;
    const vantrel::ImageDecodeCounts d1 = decodes_so_far();
    s.decodes = d1.total() - d0.total();
    s.full_decodes = d1.full - d0.full;
    return s;
  }

  // The arrow key's nudge: one undo step, the first element of the current page 1 point right.
  void nudge() {
    app_.checkpoint();
    app_.project.pages[app_.current_page].elements.front().frame.origin.x += 1;
    app_.mark_changed();
  }

 private:
  NoServices services_;
  vantrel::EditorApp app_;
  HostTextureFactory factory_;
  vantrel::ThumbnailScheduler scheduler_;
};

struct Column {
  std::string name;
  Settle open;
  std::vector<Settle> nudges, undos;
};

inline Column run_column(const std::string& name, vantrel::ComicProject project, const vantrel::bridge::Fonts& fonts) {
  Column c;
  c.name = name;
  Editor editor(std::move(project), fonts);
  c.open = editor.settle();
  for (int round = 0; round < kRuns; ++round) {
    editor.nudge();
    c.nudges.push_back(editor.settle());
    editor.app().undo();
    c.undos.push_back(editor.settle());
  }
  return c;
}

inline std::string min_median(const std::vector<Settle>& runs, double Settle::*field) {
  std::vector<double> v;
  bool ok = true;
  for (const Settle& s : runs) {
    v.push_back(s.*field);
    ok = ok && s.ok;
  }
  const Stats st = stats_of(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.0f / %8.0f%s", st.min, st.median, ok ? "" : "!");
  return buf;
}

inline std::string decodes_min_median(const std::vector<Settle>& runs, std::uint64_t Settle::*field = &Settle::decodes) {
  std::vector<double> v;
  for (const Settle& s : runs) v.push_back(static_cast<double>(s.*field));
  const Stats st = stats_of(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.0f / %8.0f", st.min, st.median);
  return buf;
}

inline void section(const vantrel::bridge::Fonts& fonts) {
  std::printf("\nthumbnails: a 1-pt nudge, then one undo (stamps every page); frames at 60 a second until\n"
              "every thumbnail is current; images decoded, wall ms, CPU ms of all threads (min / median of %d)\n",
              kRuns);
  std::fprintf(stderr, "generating 50 pages of 12-megapixel photos ...\n");
  std::vector<Column> columns;
  columns.push_back(run_column("50 pages, 12-MP photos", photo_comic_project(50, 4), fonts));
  columns.push_back(run_column("200 sample pages", sample_pages_project(200), fonts));
  columns.push_back(run_column("sample page", vantrel::create_sample_project(), fonts));

  std::printf("%-30s", "");
  for (const Column& c : columns) std::printf(" | %-20s", c.name.c_str());
  std::printf("\n");
  auto row = [&](const char* label, auto&& cell) {
    std::printf("%-30s", label);
    for (const Column& c : columns) std::printf(" | %20s", cell(c).c_str());
    std::printf("\n");
  };
  row("undo: decodes", [](const Column& c) { return decodes_min_median(c.undos); });
  row("undo: of them at full size", [](const Column& c) { return decodes_min_median(c.undos, &Settle::full_decodes); });
  row("undo: ms until all current", [](const Column& c) { return min_median(c.undos, &Settle::wall_ms); });
  row("undo: CPU ms", [](const Column& c) { return min_median(c.undos, &Settle::cpu_ms); });
  row("nudge: decodes", [](const Column& c) { return decodes_min_median(c.nudges); });
  row("nudge: of them at full size", [](const Column& c) { return decodes_min_median(c.nudges, &Settle::full_decodes); });
  row("nudge: ms until current", [](const Column& c) { return min_median(c.nudges, &Settle::wall_ms); });
  row("nudge: CPU ms", [](const Column& c) { return min_median(c.nudges, &Settle::cpu_ms); });
  row("(first thumbnails: decodes)", [](const Column& c) { return decodes_min_median({c.open}); });
  row("(first thumbnails: full size)", [](const Column& c) { return decodes_min_median({c.open}, &Settle::full_decodes); });
  row("(first thumbnails: ms)", [](const Column& c) { return min_median({c.open}, &Settle::wall_ms); });
  std::printf("('!': not current within the time limit; machine load %.1f)\n", load_average());
}

}  // namespace bench::thumbnails
