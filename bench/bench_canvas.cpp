// The cost of one canvas frame on the CPU (texture pass with its cache lookups, bridges and
// the display list; no GPU) for pages of 50, 200 and 500 mixed elements, warm and from a cold
// cache, with the decodes, renders and uploads each frame made, set beside one render_page
// of the same page at screen resolution, which a canvas without caches would pay every frame.
//
// Then the pages panel after one undo on a 50-page project (the undo stamps every page): the
// longest frame (canvas plus thumbnail pass) and the time until every thumbnail shows, beside
// the same work done the literal way, every outdated thumbnail in one frame.
//
// Then the frames of three drags (a photo panel moved, a balloon resized by its corner
// handle, a balloon's tail dragged) on a page with 6 photos of 4000 x 3000 and 20
// balloons: the gesture step plus the canvas frame, p50 and p95, and the decodes,
// renders and uploads per frame (a move must cause none; a resize renders the resized
// balloon only).
//
// Then a photo slider dragged in the inspector over a 6000 x 4000 photo: the wall time of each
// frame whose exposure changed, for a plain photo panel (its photo texture) and for a slanted
// one (photo texture and picture), beside the first frame that decodes the photo.
//
// Usage: bench_canvas [frames]   (default 200 warm frames per page)
#include <time.h>

#include <chrono>
#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/canvas/canvas_display_list.h"
#include "app/canvas/canvas_gestures.h"
#include "app/canvas/canvas_geometry.h"
#include "app/canvas/canvas_textures.h"
#include "app/canvas/canvas_view.h"
#include "app/pages/page_cards.h"
#include "app/pages/thumbnail_scheduler.h"
#include "app_stand_ins.h"
#include "export/jpeg_encoder.h"
#include "image/photo_cache.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"

using namespace vantrel;
using bench::HostTextureFactory;
using bench::NoServices;

namespace {

double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The sample page's ten elements (photo panels, lettering, captions, balloons) repeated at a
// smaller size over a letter page until it holds `count`, each with its own id and its own
// copy of its photo's bytes (so no two photos share a decode).
ComicPage mixed_page(std::size_t count) {
  const ComicPage sample = build_sample_page();
  ComicPage page = ComicPage::create(1);
  const double scale = 0.35;
  std::size_t per_row = 6;
  for (std::size_t i = 0; i < count; ++i) {
    ComicElement e = sample.elements[i % sample.elements.size()];
    e.id = Uuid::random_v4();
    e.frame.size.width *= scale;
    e.frame.size.height *= scale;
    e.frame.origin.x = 10.0 + static_cast<double>(i % per_row) * 100.0;
    e.frame.origin.y = 10.0 + static_cast<double>((i / per_row) % 8) * 95.0 + static_cast<double>(i / 48) * 3.0;
    if (e.imageData) e.imageData = ImageData(std::vector<std::uint8_t>(e.imageData->bytes().begin(), e.imageData->bytes().end()));
    if (e.artwork) e.artwork->nextBalloonId.reset();
    page.elements.push_back(std::move(e));
  }
  return page;
}

struct FrameResult {
  double ms = 0;
  double texture_ms = 0;  // keys, fingerprints and cache lookups
  TextureCounters counters;
  std::size_t prims = 0;
};

FrameResult canvas_frame(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory, CanvasDisplayList& list) {
  const ScreenRect area{{0, 0}, {1280, 960}};
  double t0 = cpu_ms();
  CanvasTextureServices services{renderer, factory, {}};
  std::optional<CanvasView> view = canvas_view_for(app, area);
  const ComicPage& page = *app.current_page_ptr();
  TextureHandle background = background_texture(app, page, services);
  FrameTextures textures = texture_pass(app, page, services);
  double t1 = cpu_ms();
  BridgeMap bridges = balloon_bridges(page);
  list.clear();
  build_canvas_display_list(app, {*view, textures, background, bridges, std::nullopt}, list);
  return {cpu_ms() - t0, t1 - t0, services.counters, list.size()};
}

// The sample page 50 times (four photo panels each; each page with photos of its own, or
// all sharing one set), current page 0, the canvas and every thumbnail made; then one edit
// and its undo, which stamps all 50 pages.
void fifty_pages_after_undo(EditorApp& app, ThumbnailScheduler& scheduler, ThumbnailRenderer& thumbs,
                            TextureFactory& factory, CanvasRenderer& renderer, CanvasDisplayList& list,
                            bool shared_photos) {
  app.project.pages.clear();
  const ComicPage shared = build_sample_page();
  for (std::uint64_t i = 0; i < 50; ++i) {
    ComicPage page = shared_photos ? shared : build_sample_page();
    page.regenerate_ids();
    page.name = "Page " + std::to_string(i + 1);
    app.project.pages.push_back(std::move(page));
  }
  app.current_page = 0;
  app.thumbnail_textures.clear();
  app.page_revisions.clear();
  app.stamp_all_pages();
  while (thumbnail_pass(app, scheduler, thumbs, factory, false, Clock::now()).pending) {
  }
  canvas_frame(app, renderer, factory, list);
  app.checkpoint();
  app.project.pages[0].elements[0].frame.origin.x += 1;
  app.mark_changed();
  app.undo();
}

struct PanelRun {
  double longest_ms = 0, total_ms = 0;
  std::size_t frames = 0, rendered = 0;
};

double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void timespec_sleep_ms(long ms) {
  timespec ts{0, ms * 1000000L};
  nanosleep(&ts, nullptr);
}

PanelRun pages_panel_run(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory, CanvasDisplayList& list,
                         bool shared_photos, bool all_at_once) {
  auto thumbs = make_core_thumbnail_renderer(app.fonts);
  ThumbnailScheduler scheduler;
  shared_photo_cache().clear();
  fifty_pages_after_undo(app, scheduler, *thumbs, factory, renderer, list, shared_photos);
  PanelRun run;
  // Frames come at 60 a second, as the window draws them while thumbnails are pending;
  // thumbnails of pages that had one are drawn off the frame meanwhile.
  const double wall0 = wall_ms();
  for (int guard = 0; guard < 20000; ++guard) {
    double t0 = cpu_ms();
    double frame_start = wall_ms();
    canvas_frame(app, renderer, factory, list);
    bool pending = false;
    if (all_at_once) {  // the literal way: every outdated thumbnail in this frame
      for (const auto& page : app.project.pages) {
        if (!thumbnail_outdated(app, page)) continue;
        if (auto picture = thumbs->render_thumbnail(page, kThumbnailPixels))
          app.thumbnail_textures[page.id] = {page_revision(app, page.id), factory.upload("thumb", *picture)};
        ++run.rendered;
      }
    } else {
      ThumbnailPassResult pass = thumbnail_pass(app, scheduler, *thumbs, factory, false, Clock::now());
      run.rendered += pass.rendered;
      pending = pass.pending;
    }
    double ms = cpu_ms() - t0;
    run.longest_ms = std::max(run.longest_ms, ms);
    ++run.frames;
    if (!pending) break;
    double left = 16.0 - (wall_ms() - frame_start);
    if (left > 0) timespec_sleep_ms(static_cast<long>(left));
  }
  run.total_ms = wall_ms() - wall0;
  return run;
}

void pages_panel_after_undo(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory,
                            CanvasDisplayList& list) {
  std::printf("\npages panel, 50 sample pages after one undo (CPU per frame: canvas + thumbnail pass;\n"
              "wall time until all are shown, frames at 60 a second)\n");
  std::printf("%-22s %-30s | %14s %7s %9s %22s\n", "photos", "thumbnails", "longest frame", "frames", "rendered",
              "until all are shown");
  for (bool shared : {true, false}) {
    for (bool literal : {false, true}) {
      PanelRun run = pages_panel_run(app, renderer, factory, list, shared, literal);
      std::printf("%-22s %-30s | %11.1f ms %7zu %9zu %19.1f ms\n", shared ? "one set, shared" : "four per page",
                  literal ? "all in one frame (literal)" : "scheduled (2 a frame, 8 ms)", run.longest_ms, run.frames,
                  run.rendered, run.total_ms);
    }
  }
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0.0;
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// A 4000 x 3000 JPEG, its pixels shaded by `seed` so no two photos share bytes.
ImageData big_photo(int seed) {
  const std::uint32_t w = 4000, h = 3000;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(x / 16 + static_cast<std::uint32_t>(seed) * 40);
      p[1] = static_cast<std::uint8_t>(y / 12);
      p[2] = static_cast<std::uint8_t>((x + y) / 28 + static_cast<std::uint32_t>(seed));
    }
  return ImageData(encode_jpeg_rgb(rgb, w, h, 85).value());
}

// 6 photo panels in a 2 x 3 grid and 20 balloons over them.
ComicPage drag_page() {
  ComicPage page = ComicPage::create(1);
  page.elements.clear();
  for (int i = 0; i < 6; ++i) {
    ComicElement panel = ComicElement::create(ElementKind::Panel, {0, 0});
    panel.frame = {{24.0 + (i % 2) * 288.0, 24.0 + (i / 2) * 250.0}, {276.0, 238.0}};
    panel.imageData = big_photo(i);
    page.elements.push_back(std::move(panel));
  }
  for (int i = 0; i < 20; ++i) {
    ComicElement balloon = ComicElement::create(ElementKind::Balloon, {0, 0});
    balloon.frame.origin = {30.0 + (i % 4) * 140.0, 40.0 + (i / 4) * 150.0};
    balloon.frame.size = {120.0, 64.0};
    balloon.text = "Balloon " + std::to_string(i + 1);
    page.elements.push_back(std::move(balloon));
  }
  return page;
}

struct DragFigures {
  std::vector<double> ms;
  TextureCounters work;
  std::uint64_t frames = 0, max_renders = 0;
};

// Presses at `press`, then moves the pointer 2 screen points right and 1 down per frame.
DragFigures run_drag(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory, CanvasDisplayList& list,
                     Vec2f press, int frames) {
  const ScreenRect area{{0, 0}, {1280, 960}};
  DragFigures out;
  for (int i = 0; i <= frames + 1; ++i) {
    CanvasInput in;
    in.hovered = true;
    in.press = press;
    in.pointer = Vec2f{press.x + 2.0f * static_cast<float>(i), press.y + static_cast<float>(i)};
    in.primary_down = i <= frames;
    in.drag_started = i == 0;
    in.dragging = i <= frames;
    in.drag_stopped = i == frames + 1;
    double t0 = cpu_ms();
    canvas_gesture_step(app, *canvas_view_for(app, area), in);
    FrameResult f = canvas_frame(app, renderer, factory, list);
    double ms = cpu_ms() - t0;
    if (i == 0) continue;  // the press frame changes nothing
    out.ms.push_back(ms);
    out.work += f.counters;
    out.max_renders = std::max(out.max_renders, f.counters.renders);
    ++out.frames;
  }
  return out;
}

void drag_latency(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory, CanvasDisplayList& list,
                  int frames) {
  std::printf("\ndrag frames: gesture step + canvas frame on the CPU, 6 photos of 4000 x 3000 and 20 balloons\n");
  app.project.pages = {drag_page()};
  app.current_page = 0;
  app.zoom = 1.0f;
  app.pan = {};
  app.show_grid = false;
  app.undo_stack.clear();
  app.photo_textures.clear();
  app.vector_textures.clear();
  app.background_textures.clear();
  shared_photo_cache().clear();
  double t0 = cpu_ms();
  FrameResult cold = canvas_frame(app, renderer, factory, list);
  std::printf("first frame: %.0f ms (%llu decodes, %llu renders, %llu uploads)\n", cpu_ms() - t0,
              static_cast<unsigned long long>(cold.counters.decodes),
              static_cast<unsigned long long>(cold.counters.renders),
              static_cast<unsigned long long>(cold.counters.uploads));
  const ScreenRect area{{0, 0}, {1280, 960}};
  std::printf("%-24s | %7s %7s | %s\n", "drag", "p50 ms", "p95 ms", "per frame: decodes / renders / uploads");
  auto report = [&](const char* name, const DragFigures& d) {
    double n = static_cast<double>(std::max<std::uint64_t>(d.frames, 1));
    std::printf("%-24s | %7.2f %7.2f | %.2f / %.2f / %.2f (at most %llu render(s) in one frame)\n", name,
                percentile(d.ms, 0.5), percentile(d.ms, 0.95), static_cast<double>(d.work.decodes) / n,
                static_cast<double>(d.work.renders) / n, static_cast<double>(d.work.uploads) / n,
                static_cast<unsigned long long>(d.max_renders));
  };
  const CanvasView view = *canvas_view_for(app, area);
  // The second photo panel, pressed near its bottom-right corner where no balloon lies.
  const ComicElement panel = app.project.pages[0].elements[1].clone();
  app.select_element(std::nullopt);
  report("move a photo panel",
         run_drag(app, renderer, factory, list,
                  view.page_to_screen(panel.frame.origin.x + 268, panel.frame.origin.y + 230), frames));
  // A balloon by its bottom-right handle, then the same balloon's tail.
  const ComicElement balloon = app.project.pages[0].elements[10].clone();
  app.select_element(balloon.id);
  report("resize a balloon", run_drag(app, renderer, factory, list, view.element_screen_box(balloon).max, frames));
  const ComicElement resized = app.project.pages[0].elements[10].clone();
  app.select_element(resized.id);
  std::vector<HandlePoint> tails = tail_handle_points(resized, view.origin, view.zoom);
  if (!tails.empty()) report("drag a balloon's tail", run_drag(app, renderer, factory, list, tails[0].pos, frames));
  std::printf("undo steps pushed by the three drags: %zu\n", app.undo_stack.size());
}

// A 6000 x 4000 camera-like JPEG.
std::vector<std::uint8_t> large_photo_jpeg() {
  constexpr std::uint32_t w = 6000, h = 4000;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(127 + 120 * std::sin(x * 0.01 + y * 0.004));
      p[2] = static_cast<std::uint8_t>(((x / 300 + y / 200) % 2) * 200);
    }
  auto jpeg = encode_jpeg_rgb(rgb, w, h, 90);
  return jpeg.ok() ? jpeg.value() : std::vector<std::uint8_t>{};
}

void photo_slider_drag(EditorApp& app, CanvasRenderer& renderer, TextureFactory& factory, CanvasDisplayList& list) {
  const ImageData photo(large_photo_jpeg());
  std::printf("\nphoto slider drag in the inspector, 6000 x 4000 JPEG (wall time per frame, 30 exposure values)\n");
  std::printf("%-26s | %12s %12s %12s %22s %15s\n", "element", "first frame", "median", "longest",
              "decodes/renders/uploads", "last one shown");
  for (bool slanted : {false, true}) {
    ComicPage page = ComicPage::create(1);
    ComicElement panel = ComicElement::create(ElementKind::Panel, {306, 396});
    panel.imageData = photo;
    if (slanted) panel.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.9, 1}, {0, 1}};
    page.elements.push_back(panel);
    app.project.pages = {page};
    app.current_page = 0;
    app.photo_textures.clear();
    app.vector_textures.clear();
    shared_photo_cache().clear();
    double t0 = wall_ms();
    canvas_frame(app, renderer, factory, list);
    double first = wall_ms() - t0;
    std::vector<double> frames;
    TextureCounters work;
    for (int i = 1; i <= 30; ++i) {
      app.project.pages[0].elements[0].imageExposure = 0.02 * i;
      t0 = wall_ms();
      work += canvas_frame(app, renderer, factory, list).counters;
      frames.push_back(wall_ms() - t0);
    }
    // Frames go on (at 60 a second) until the canvas shows the last state's picture.
    const ComicElement& last = app.project.pages[0].elements[0];
    t0 = wall_ms();
    auto shown = [&] {
      auto it = app.vector_textures.find(last.id);
      return !slanted || (it != app.vector_textures.end() && it->second.fingerprint == picture_fingerprint(last));
    };
    while (!shown() && wall_ms() - t0 < 10000) {
      work += canvas_frame(app, renderer, factory, list).counters;
      if (!shown()) timespec_sleep_ms(16);
    }
    double settle = wall_ms() - t0;
    char counts[64];
    std::snprintf(counts, sizeof counts, "%llu/%llu/%llu", static_cast<unsigned long long>(work.decodes),
                  static_cast<unsigned long long>(work.renders), static_cast<unsigned long long>(work.uploads));
    std::printf("%-26s | %9.1f ms %9.1f ms %9.1f ms %22s %12.1f ms\n", slanted ? "slanted panel (picture)" : "photo panel",
                first, median(frames), *std::max_element(frames.begin(), frames.end()), counts, settle);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  NoServices services;
  EditorApp app(services);
  app.fonts = bridge::load_fonts();
  if (!app.fonts || !app.fonts->set) {
    std::fprintf(stderr, "the embedded fonts did not load\n");
    return 1;
  }
  auto renderer = make_core_canvas_renderer(app.fonts);
  HostTextureFactory factory;
  CanvasDisplayList list;

  std::printf("canvas frame on the CPU (1280 x 960 canvas, guides and grid on, one selected element)\n");
  std::printf("%9s | %10s %26s | %10s %10s %11s %7s %10s | %14s %14s\n", "elements", "cold ms",
              "cold decodes/renders/uploads", "warm ms", "warm/elem", "of it: keys", "prims", "warm work",
              "render_page", "(photos warm)");
  double per_element_50 = 0;
  for (std::size_t count : {std::size_t{50}, std::size_t{200}, std::size_t{500}}) {
    app.project.pages = {mixed_page(count)};
    app.current_page = 0;
    app.zoom = 1.0f;
    app.pan = {};
    app.fit_requested = false;
    app.show_grid = true;
    app.select_element(app.project.pages[0].elements[count / 2].id);
    app.photo_textures.clear();
    app.vector_textures.clear();
    app.background_textures.clear();
    shared_photo_cache().clear();

    FrameResult cold = canvas_frame(app, *renderer, factory, list);
    std::vector<double> warm_ms, warm_texture_ms;
    TextureCounters warm_work;
    std::size_t prims = 0;
    for (int i = 0; i < frames; ++i) {
      FrameResult warm = canvas_frame(app, *renderer, factory, list);
      warm_ms.push_back(warm.ms);
      warm_texture_ms.push_back(warm.texture_ms);
      warm_work += warm.counters;
      prims = warm.prims;
    }
    double warm = median(warm_ms);
    double per_element = warm / static_cast<double>(count);
    if (count == 50) per_element_50 = per_element;

    // The page renderer with its photos decoded afresh, then again with them in the photo cache.
    shared_photo_cache().clear();
    double r0 = cpu_ms();
    Result<Pixmap> picture = render_page(app.project.pages[0], 72, *app.fonts->set, false);
    double render_ms = cpu_ms() - r0;
    r0 = cpu_ms();
    Result<Pixmap> again = render_page(app.project.pages[0], 72, *app.fonts->set, false);
    double render_warm_ms = cpu_ms() - r0;

    char cold_work[64];
    std::snprintf(cold_work, sizeof cold_work, "%llu/%llu/%llu", static_cast<unsigned long long>(cold.counters.decodes),
                  static_cast<unsigned long long>(cold.counters.renders),
                  static_cast<unsigned long long>(cold.counters.uploads));
    std::printf("%9zu | %10.1f %26s | %10.3f %10.4f %11.3f %7zu %10s | %11.1f ms %11.1f ms%s\n", count, cold.ms,
                cold_work, warm, per_element, median(warm_texture_ms), prims, warm_work.idle() ? "none" : "SOME",
                render_ms, render_warm_ms,
                picture.ok() && again.ok() ? "" : " (failed)");
  }
  std::printf("warm per element at 50 elements: %.4f ms (a linear cost keeps this figure flat)\n", per_element_50);
  std::printf("render_page: the same page at 72 dpi (zoom 1), once with the photo cache cleared, once warm\n");
  pages_panel_after_undo(app, *renderer, factory, list);
  drag_latency(app, *renderer, factory, list, std::min(frames, 120));
  photo_slider_drag(app, *renderer, factory, list);
  return 0;
}
