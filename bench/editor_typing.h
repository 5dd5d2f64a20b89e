// Typing into a lettering, as the editor's frames see it: the in-place editor open on the sample
// page's title lettering, its text made 500 and 2,000 characters long, one character typed every
// 100 ms (a fast typist) while frames come at 60 a second. Each frame does what the canvas and the
// pages panel do on the interface thread (the texture pass with the core's renderer and its
// drawing worker, the display list, the thumbnail pass). The figures: the frame's wall time (p50,
// p95, longest) and the time from a key press to the first frame that shows its character (p50,
// p95), beside the same typing into the sample page's own short title. Three runs each, min /
// median. Then 30 distinct Chinese characters typed into the title, each new to the interface
// atlas (which the inspector's and the in-place editor's text fields draw with), as the
// window's loop takes them between frames: the atlas rebuilt on the frame (as the loop once
// did) beside the atlas built off the frame and swapped in, with the time from a key press to
// the frame whose atlas has its glyph. The texture upload to the GPU is left out (no window).
// The section is `section`, called by bench_editor.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/core_bridge.h"
#include "app/canvas/canvas_display_list.h"
#include "app/canvas/canvas_textures.h"
#include "app/canvas/canvas_view.h"
#include "app/commands/element_commands.h"
#include "app/pages/page_cards.h"
#include "app/pages/thumbnail_scheduler.h"
#include "app/state/editor_app.h"
#include "app/ui/interface_fonts.h"
#include "app_stand_ins.h"
#include "bench_support.h"
#include "model/sample_project.h"
#include "render/geometry/balloon_bridges.h"
#include "util/utf8.h"

namespace bench::typing {

using namespace vantrel;

inline double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct TypingRun {
  std::vector<double> frame_ms;  // every frame from the first key press until the last character shows
  std::vector<double> shown_ms;  // per key press: until a frame shows its character
  std::vector<double> atlas_ms;  // per key press: until a frame's interface atlas has its glyph
};

// What the frames do with the interface atlas when a typed character is new to it.
enum class AtlasMode : std::uint8_t {
  Untouched,   // nothing (the characters typed are in it)
  OnTheFrame,  // rebuilt at once on the frame's thread
  OffTheFrame  // asked for; built on a worker and swapped in on a later frame
};

// The keys typed: one Latin letter per press, or Chinese characters new to the atlas.
struct Keys {
  AtlasMode atlas = AtlasMode::Untouched;
  std::vector<char32_t> chinese;  // one per press when the atlas is touched

  char32_t at(int i) const { return atlas == AtlasMode::Untouched ? U'A' + i % 26 : chinese[i]; }
};

// `count` CJK ideographs, each in no interface text and in no earlier call.
inline std::vector<char32_t> new_chinese_characters(int count) {
  static char32_t next = 0x4E00;
  const std::string_view known = ui::interface_glyph_text();
  std::vector<char32_t> out;
  while (static_cast<int>(out.size()) < count) {
    std::string utf8;
    utf8_append(utf8, next);
    if (known.find(utf8) == std::string_view::npos) out.push_back(next);
    ++next;
  }
  return out;
}

// An ImGui context with the interface atlas built as at start-up, its texture data handed over.
class AtlasContext {
 public:
  AtlasContext() : context_(ImGui::CreateContext()) {
    ImGui::GetIO().IniFilename = nullptr;
    ui::install_interface_fonts(ImGui::GetIO(), 1.0f);
    hand_over();
  }
  ~AtlasContext() {
    ui::forget_interface_fonts();
    ImGui::DestroyContext(context_);
  }
  AtlasContext(const AtlasContext&) = delete;
  AtlasContext& operator=(const AtlasContext&) = delete;

  // The frame's atlas step, as the window's loop does it between frames, without the upload;
  // `changed` is the text when keys came this frame.
  void between_frames(AtlasMode mode, const std::string* changed) {
    ImGuiIO& io = ImGui::GetIO();
    if (mode == AtlasMode::OffTheFrame)
      if (ui::OwnedAtlas old = ui::swap_in_interface_atlas(io)) hand_over();
    if (mode == AtlasMode::Untouched || !changed || !ui::add_interface_glyphs(*changed)) return;
    if (mode == AtlasMode::OnTheFrame) {
      ui::install_interface_fonts(io, 1.0f);
      hand_over();
    } else {
      ui::request_interface_atlas(1.0f);
    }
  }

 private:
  // What the OpenGL back end reads for the upload; then the atlas lets go of its inputs.
  static void hand_over() {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ui::release_interface_font_inputs(ImGui::GetIO());
  }
  ImGuiContext* context_;
};

// The sample page with its title lettering's text made `length` characters long (0: as it is),
// the in-place editor open on it, its picture and every thumbnail made.
inline ElementId prepare(EditorApp& app, std::size_t length, ThumbnailScheduler& scheduler,
                         ThumbnailRenderer& thumbnails, CanvasRenderer& renderer, TextureFactory& factory) {
  app.project.pages = {build_sample_page()};
  app.current_page = 0;
  app.zoom = 1.0f;
  app.pan = {};
  app.fit_requested = false;
  app.vector_textures.clear();
  app.thumbnail_textures.clear();
  ComicElement* title = nullptr;
  for (ComicElement& e : app.project.pages[0].elements)
    if (e.kind == ElementKind::Lettering) {
      title = &e;
      break;
    }
  if (length > 0) {
    const std::string words = title->text + " ";
    title->text.clear();
    while (title->text.size() < length) title->text += words;
    title->text.resize(length);
  }
  const ElementId id = title->id;
  app.select_element(id);
  app.inline_edit = id;
  app.stamp_all_pages();
  CanvasTextureServices services{renderer, factory, {}};
  texture_pass(app, app.project.pages[0], services);
  while (thumbnail_pass(app, scheduler, thumbnails, factory, false, Clock::now()).pending)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return id;
}

// `keys` characters typed `key_ms` apart into the lettering; frames at 60 a second (a frame that
// takes longer is followed at once), each taking in the keys pressed since the last one, as the
// window's loop does.
inline TypingRun type_into(EditorApp& app, const ElementId& id, const Keys& typing, int keys, double key_ms,
                           ThumbnailScheduler& scheduler, ThumbnailRenderer& thumbnails, CanvasRenderer& renderer,
                           TextureFactory& factory, AtlasContext* atlas = nullptr) {
  constexpr double kFrameMs = 1000.0 / 60.0;
  const ScreenRect area{{0, 0}, {1100, 800}};
  CanvasDisplayList list;
  TypingRun run;
  std::vector<std::uint64_t> states;  // the picture fingerprint after each key press
  std::vector<double> pressed;
  int typed = 0;
  std::size_t shown = 0;     // key presses shown so far
  std::size_t in_atlas = 0;  // key presses whose glyph the interface atlas has
  const std::size_t all = static_cast<std::size_t>(keys);
  const bool touches_atlas = atlas && typing.atlas != AtlasMode::Untouched;
  const double start = wall_ms();
  for (int guard = 0; guard < 100000 && (shown < all || (touches_atlas && in_atlas < all)); ++guard) {
    const double frame_start = wall_ms();
    ComicElement* e = find_on_current_page(app, id);
    const int typed_before = typed;
    while (typed < keys && start + typed * key_ms <= frame_start) {
      utf8_append(e->text, typing.at(typed));
      app.mark_changed();
      states.push_back(picture_fingerprint(*e));
      pressed.push_back(start + typed * key_ms);
      ++typed;
    }
    if (touches_atlas) atlas->between_frames(typing.atlas, typed > typed_before ? &e->text : nullptr);
    CanvasTextureServices services{renderer, factory, {}};
    const ComicPage& page = app.project.pages[0];
    const std::optional<CanvasView> view = canvas_view_for(app, area);
    TextureHandle background = background_texture(app, page, services);
    FrameTextures textures = texture_pass(app, page, services);
    const BridgeMap bridges = balloon_bridges(page);
    list.clear();
    build_canvas_display_list(app, {*view, textures, background, bridges, std::nullopt}, list);
    thumbnail_pass(app, scheduler, thumbnails, factory, false, Clock::now());
    const double frame_end = wall_ms();
    if (typed > 0) run.frame_ms.push_back(frame_end - frame_start);
    // The picture shown holds every character typed up to the state it was drawn from.
    const std::uint64_t on_screen = app.vector_textures[id].fingerprint;
    for (std::size_t k = states.size(); k-- > shown;)
      if (states[k] == on_screen) {
        for (; shown <= k; ++shown) run.shown_ms.push_back(frame_end - pressed[shown]);
        break;
      }
    if (touches_atlas)
      for (; in_atlas < pressed.size(); ++in_atlas) {
        if (!ui::interface_fonts().body->FindGlyphNoFallback(static_cast<ImWchar>(typing.at(static_cast<int>(in_atlas)))))
          break;
        run.atlas_ms.push_back(frame_end - pressed[in_atlas]);
      }
    const double left = kFrameMs - (wall_ms() - frame_start);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
  }
  return run;
}

// Min / median over the runs of each figure of a row.
struct RowFigures {
  std::vector<double> p50, p95, longest, shown50, shown95, atlas50, atlas95;

  void add(const TypingRun& t) {
    p50.push_back(percentile(t.frame_ms, 0.5));
    p95.push_back(percentile(t.frame_ms, 0.95));
    longest.push_back(percentile(t.frame_ms, 1.0));
    shown50.push_back(percentile(t.shown_ms, 0.5));
    shown95.push_back(percentile(t.shown_ms, 0.95));
    atlas50.push_back(percentile(t.atlas_ms, 0.5));
    atlas95.push_back(percentile(t.atlas_ms, 0.95));
  }
  void print(const char* name, bool with_atlas) const {
    // The figures are milliseconds already; ms() prints seconds as milliseconds.
    auto in_ms = [](const std::vector<double>& v) {
      std::vector<double> seconds;
      for (double x : v) seconds.push_back(x / 1e3);
      return ms(stats_of(seconds));
    };
    std::printf("%-40s | %19s %19s %19s | %19s %19s", name, in_ms(p50).c_str(), in_ms(p95).c_str(),
                in_ms(longest).c_str(), in_ms(shown50).c_str(), in_ms(shown95).c_str());
    if (with_atlas) std::printf(" | %19s %19s", in_ms(atlas50).c_str(), in_ms(atlas95).c_str());
    std::printf("\n");
  }
};

inline void section(const bridge::Fonts& fonts, int keys = 30) {
  NoServices services;
  EditorApp app(services);
  app.fonts = fonts;
  auto renderer = make_core_canvas_renderer(app.fonts);
  auto thumbnails = make_core_thumbnail_renderer(app.fonts);
  HostTextureFactory factory;
  std::printf("\ntyping into a lettering with the in-place editor open: %d characters, one every 100 ms, frames at\n"
              "60 a second (canvas texture pass, display list, thumbnail pass); %d runs, min / median, ms; load %.1f\n",
              keys, kRuns, load_average());
  std::printf("%-40s | %19s %19s %19s | %19s %19s\n", "lettering", "frame p50", "frame p95", "longest frame",
              "shown p50", "shown p95");
  struct Row {
    const char* name;
    std::size_t length;
  };
  for (const Row& row : {Row{"sample page (its title, 15 chars)", 0}, Row{"500 characters", 500},
                         Row{"2,000 characters", 2000}}) {
    RowFigures figures;
    for (int r = 0; r < kRuns; ++r) {
      ThumbnailScheduler scheduler;
      const ElementId id = prepare(app, row.length, scheduler, *thumbnails, *renderer, factory);
      figures.add(type_into(app, id, Keys{}, keys, 100.0, scheduler, *thumbnails, *renderer, factory));
    }
    figures.print(row.name, false);
  }

  std::printf("\n%d distinct Chinese characters typed into the sample page's title, each new to the interface atlas\n"
              "(\"in atlas\": from the key press to the frame whose atlas has its glyph; the GPU upload left out)\n",
              keys);
  std::printf("%-40s | %19s %19s %19s | %19s %19s | %19s %19s\n", "interface atlas", "frame p50", "frame p95",
              "longest frame", "shown p50", "shown p95", "in atlas p50", "in atlas p95");
  struct AtlasRow {
    const char* name;
    AtlasMode mode;
  };
  for (const AtlasRow& row : {AtlasRow{"rebuilt on the frame", AtlasMode::OnTheFrame},
                              AtlasRow{"built off the frame, swapped in", AtlasMode::OffTheFrame}}) {
    RowFigures figures;
    for (int r = 0; r < kRuns; ++r) {
      AtlasContext atlas;
      ThumbnailScheduler scheduler;
      const ElementId id = prepare(app, 0, scheduler, *thumbnails, *renderer, factory);
      const Keys chinese{row.mode, new_chinese_characters(keys)};
      figures.add(type_into(app, id, chinese, keys, 100.0, scheduler, *thumbnails, *renderer, factory, &atlas));
    }
    figures.print(row.name, true);
  }
  std::printf("goal: no frame over 33 ms while typing, the typed text shown within 150 ms\n");
}

}  // namespace bench::typing
