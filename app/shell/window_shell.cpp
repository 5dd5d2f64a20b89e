#include "app/shell/window_shell.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <stb_image.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "app/frame/frame_pacing.h"
#include "app/frame/frame_update.h"
#include "app/frame/rest_release.h"
#include "app/jobs/background_jobs.h"
#include "app/services/frame_wake.h"
#include "app/services/platform_services.h"
#include "app/shell/cursor_set.h"
#include "app/shell/native_window.h"
#include "app/ui/canvas_cursor.h"
#include "app/ui/caret_blink.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/gl_texture.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/main_window.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"
#include "assets/embedded_assets.h"
#include "platform/platform.h"

namespace vantrel {

namespace {

constexpr const char* kApplicationName = "Vantrel";
constexpr int kWindowWidth = 1440, kWindowHeight = 900;
constexpr int kMinWidth = 1080, kMinHeight = 700;
constexpr int kSettleFrames = 3;  // frames drawn after input or a wake-up so the layout settles

// Key presses of this frame, collected by the key callback (installed before
// ImGui's, which chains it), each with the modifiers GLFW gave with it.
struct ShellInput {
  std::vector<KeyEvent> keys;
  std::vector<std::filesystem::path> dropped;
  std::optional<Vec2f> drop_pointer;
  int settle = kSettleFrames;
  bool input_seen = false;  // the user did something since the last frame (a timed wake is no input)
  void took_input() {
    settle = kSettleFrames;
    input_seen = true;
  }
};
ShellInput* g_input = nullptr;

std::optional<Key> map_key(int key, int mods) {
  switch (key) {
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_Z: return Key::Z;
    case GLFW_KEY_Y: return Key::Y;
    case GLFW_KEY_O: return Key::O;
    case GLFW_KEY_S: return Key::S;
    case GLFW_KEY_E: return Key::E;
    case GLFW_KEY_0: case GLFW_KEY_KP_0: return Key::Num0;
    case GLFW_KEY_KP_ADD: return Key::Plus;
    case GLFW_KEY_EQUAL: return (mods & GLFW_MOD_SHIFT) ? Key::Plus : Key::Equals;
    case GLFW_KEY_MINUS: case GLFW_KEY_KP_SUBTRACT: return Key::Minus;
    case GLFW_KEY_PAGE_UP: return Key::PageUp;
    case GLFW_KEY_PAGE_DOWN: return Key::PageDown;
    case GLFW_KEY_C: return Key::C;
    case GLFW_KEY_RIGHT_BRACKET: return Key::RightBracket;
    case GLFW_KEY_LEFT_BRACKET: return Key::LeftBracket;
    case GLFW_KEY_V: return Key::V;
    case GLFW_KEY_D: return Key::D;
    case GLFW_KEY_DELETE: return Key::Delete;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

std::uint8_t map_mods(int mods) {
  std::uint8_t out = kModNone;
  if (mods & GLFW_MOD_CONTROL) out |= kModCtrl;
  if (mods & GLFW_MOD_SHIFT) out |= kModShift;
  if (mods & GLFW_MOD_ALT) out |= kModAlt;
  return out;
}

void on_key(GLFWwindow*, int key, int, int action, int mods) {
  if (!g_input) return;
  g_input->took_input();
  if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
  if (auto k = map_key(key, mods)) g_input->keys.push_back({*k, map_mods(mods), false});
}

// Any other input: draw a few frames so the interface settles.
void on_activity(GLFWwindow*, double, double) {
  if (g_input) g_input->took_input();
}
void on_button(GLFWwindow*, int, int, int) {
  if (g_input) g_input->took_input();
}
void on_char(GLFWwindow*, unsigned int) {
  if (g_input) g_input->took_input();
}

void on_drop(GLFWwindow* window, int count, const char** paths) {
  if (!g_input) return;
  g_input->took_input();
  // The pointer may not have moved in the window during the drag: read it now.
  double x = 0.0, y = 0.0;
  glfwGetCursorPos(window, &x, &y);
  g_input->drop_pointer = Vec2f{static_cast<float>(x), static_cast<float>(y)};
  for (int i = 0; i < count; ++i)
    if (paths[i]) g_input->dropped.emplace_back(paths[i]);
}

// A pointer button went down in the window and is still held, as the window's own events tell
// (during another program's drag the pointer is that program's, and the window sees no press).
bool window_holds_button(GLFWwindow* window) {
  for (int b = GLFW_MOUSE_BUTTON_1; b <= GLFW_MOUSE_BUTTON_LAST; ++b)
    if (glfwGetMouseButton(window, b) == GLFW_PRESS) return true;
  return false;
}

void set_icon(GLFWwindow* window) {
  auto png = embedded_asset("icon/vantrel.png");
  if (png.empty()) return;
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  if (!pixels) return;  // an undecodable icon leaves the window without one
  GLFWimage image{w, h, pixels};
  glfwSetWindowIcon(window, 1, &image);
  stbi_image_free(pixels);
}

// The back buffer as RGBA rows from the top, alpha forced opaque.
Screenshot read_back_buffer(GLFWwindow* window) {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window, &w, &h);
  Screenshot shot;
  if (w <= 0 || h <= 0) return shot;
  shot.width = static_cast<std::uint32_t>(w);
  shot.height = static_cast<std::uint32_t>(h);
  std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(h));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  shot.rgba.resize(raw.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(raw.data() + row * static_cast<std::size_t>(h - 1 - y), row,
                shot.rgba.data() + row * static_cast<std::size_t>(y));
  for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
  return shot;
}

// CPU time of the interface thread, so job threads do not count.
double thread_cpu_ms() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
  auto ticks = [](FILETIME t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
#else
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
#endif
}

const char* clipboard_get(void*) {
  static std::string text;  // ImGui reads the pointer before the next call
  text = platform::clipboard_text().value_or("");
  return text.c_str();
}
void clipboard_set(void*, const char* text) { platform::set_clipboard_text(text ? text : ""); }

// The file names the bars and the export window show: the recent files and the
// last export's first file.
std::string shown_file_names(const EditorApp& app) {
  std::string out;
  for (const auto& path : app.prefs.recent_files) out += path.string();
  if (app.last_export)
    if (const auto* outcome = std::get_if<ExportOutcome>(&*app.last_export); outcome && !outcome->files.empty())
      out += outcome->files.front().string();
  return out;
}

// Characters of the document's texts that the interface shows (title, page
// names, element texts, the script), so the atlas can take in new ones.
std::string document_texts(const EditorApp& app) {
  std::string out = app.project.title;
  for (const auto& page : app.project.pages) {
    out += page.name;
    for (const auto& e : page.elements) out += e.text;
  }
  out += typed_interface_texts(app);
  out += shown_file_names(app);
  return out;
}

// The earliest moment the program can take: static initialisation, before main. The start-up
// print counts from here.
const std::chrono::steady_clock::time_point g_launched = std::chrono::steady_clock::now();

double ms_since_launch() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_launched).count();
}

// Where the time to the first frame went, printed once the first frame is on the screen when
// VANTREL_STARTUP_TIMING is set.
struct StartupTimes {
  double window_ms = 0;           // launch to the window and its OpenGL context
  double interface_fonts_ms = 0;  // the interface font atlas
  double shown_ms = 0;            // launch to the first frame swapped onto the screen
  double first_frame_ms = 0;      // the first frame: update, drawing, the canvas's first page pictures
};

void print_startup(const StartupTimes& t, const EditorApp& app) {
  std::printf("start-up to first frame shown: %.1f ms (window %.1f, fonts %.1f [interface %.1f + render %.1f], "
              "project %.1f, first render %.1f)\n",
              t.shown_ms, t.window_ms, t.interface_fonts_ms + app.startup_fonts_ms, t.interface_fonts_ms,
              app.startup_fonts_ms, app.startup_project_ms, t.first_frame_ms);
  std::fflush(stdout);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) * 0.5;
}

}  // namespace

std::string typed_interface_texts(const EditorApp& app) { return app.script_text + app.template_search; }

int points_to_screen_units(int points, float content_scale, bool screen_units_are_pixels) {
  if (!screen_units_are_pixels || !(content_scale > 0.0f) || !std::isfinite(content_scale)) return points;
  double units = std::round(static_cast<double>(points) * content_scale);
  return units >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(units);
}

Status run_window_shell(const StartOptions& options) {
  // A start file opens beside the window and the interface fonts being made.
  std::optional<StartFileOpening> opening;
  if (options.start_path && !options.tour_dir) opening = StartFileOpening::begin(*options.start_path);
  if (!glfwInit()) return make_error("could not initialise the window system");
  // Threads that finish work the interface waits for wake the frame loop.
  set_frame_wake([] { glfwPostEmptyEvent(); });
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // The application name names the window's class (otherwise GLFW takes the title).
  glfwWindowHintString(GLFW_X11_CLASS_NAME, kApplicationName);
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, kApplicationName);
  GLFWwindow* window = glfwCreateWindow(kWindowWidth, kWindowHeight, "Vantrel — Rooftop Express", nullptr, nullptr);
  if (!window) {
    const char* description = nullptr;
    glfwGetError(&description);
    std::string text = description ? description : "could not create the window";
    set_frame_wake(nullptr);
    glfwTerminate();
    return make_error(text);
  }
  set_icon(window);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  float scale = 1.0f;
  {
    float sx = 1.0f, sy = 1.0f;
    glfwGetWindowContentScale(window, &sx, &sy);
    if (sx > 0.0f) scale = sx;
  }
  {
    // The initial size is scaled by GLFW itself; the minimum is ours to scale.
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    bool pixels = ww == fw;
    glfwSetWindowSizeLimits(window, points_to_screen_units(kMinWidth, scale, pixels),
                            points_to_screen_units(kMinHeight, scale, pixels), GLFW_DONT_CARE, GLFW_DONT_CARE);
  }

  ShellInput input_state;
  g_input = &input_state;
  glfwSetKeyCallback(window, on_key);
  glfwSetCursorPosCallback(window, on_activity);
  glfwSetScrollCallback(window, on_activity);
  glfwSetMouseButtonCallback(window, on_button);
  glfwSetCharCallback(window, on_char);
  glfwSetDropCallback(window, on_drop);

  platform::ui_init();
  platform::watch_drags_over(native_window_of(window));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program keeps its settings in its own preferences
  io.LogFilename = nullptr;
  io.GetClipboardTextFn = clipboard_get;  // through GTK, which GLFW's X11 selection would deadlock
  io.SetClipboardTextFn = clipboard_set;
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  ui::enable_keyboard_navigation(io, ui::panel_tab_order());  // after the back end's key map
  io.GetClipboardTextFn = clipboard_get;  // the backend installs GLFW's; ours win
  io.SetClipboardTextFn = clipboard_set;
  StartupTimes startup;
  startup.window_ms = ms_since_launch();
  ui::install_interface_fonts(io, scale);
  // The atlas's texture goes to the GPU now (the first frame would do it), so that what built it
  // can be let go at once.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ui::release_interface_font_inputs(io);
  startup.interface_fonts_ms = ms_since_launch() - startup.window_ms;
  // Timing lines only when asked (bench/startup.sh asks, with the tour); a tour alone prints none.
  const char* timing_env = std::getenv("VANTREL_STARTUP_TIMING");
  const bool print_timing = timing_env && *timing_env;
  // The shell shows the cursors itself: the back end has no diagonal or hand-grab cursors on GLFW 3.3.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  CursorSet cursors;
  cursors.create(scale);

  // End-to-end runs name a file for the widgets' places (off otherwise).
  if (const char* probe = std::getenv("VANTREL_E2E_PROBE"); probe && *probe) ui::e2e_probe_enable(probe);

  PlatformServices services;
  {  // the application and its textures go before the context does
  EditorApp app = EditorApp::create(services, options.tour_dir, options.start_path, std::move(opening));
  ui::MainWindowLayout layout;
  std::optional<Screenshot> delivered;
  std::vector<double> frame_ms;
  bool draw_now = true;
  std::optional<double> wait;  // none: only an event wakes the loop
  std::uint64_t frames_drawn = 0;
  std::uint64_t rests_released = 0;
  RestRelease rest;
  std::uint64_t glyph_revision = 0;
  std::string glyph_title, glyph_typed, glyph_file_names;

  bool first_frame = true;
  while (true) {
    const double frame_started = ms_since_launch();
    if (draw_now || input_state.settle > 0) {
      glfwPollEvents();
    } else {
      // Nothing is pending: sleep until an event, a thread's wake-up or the next timed event.
      if (wait) glfwWaitEventsTimeout(*wait);
      else glfwWaitEvents();
      input_state.settle = kSettleFrames;
    }
    if (input_state.settle > 0) --input_state.settle;
    platform::ui_pump_events();

    FrameInput input;
    input.keys = std::move(input_state.keys);
    input_state.keys.clear();
    app.dropped_files = std::move(input_state.dropped);
    input_state.dropped.clear();
    app.drop_pointer = std::exchange(input_state.drop_pointer, std::nullopt);
    input.close_requested = glfwWindowShouldClose(window) == GLFW_TRUE;
    input.screenshot = std::move(delivered);
    delivered.reset();
    input.window_holds_button = window_holds_button(window);
    input.interface_atlas_on_the_way = ui::interface_atlas_on_the_way();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    const ui::KeyboardHolder holder = ui::hold_keys(io, input.keys);
    input.text_focus = holder.text_field;
    input.widget_focus = holder.focus_ring;
    input.menu_open = holder.menu;
    double t0 = thread_cpu_ms();
    WindowCommands out;
    bool frame_chinese = run_frame_logic(app, input, out);
    if (app.visuals_dirty) {
      ui::apply_visuals(app.palette, ImGui::GetStyle(), scale);
      app.visuals_dirty = false;
    }
    // The atlas changes only between frames: one built with the characters that new document
    // texts brought takes over here, and new ones are asked for (built off the frame).
    if (ui::OwnedAtlas old = ui::swap_in_interface_atlas(io)) {
      ImGui_ImplOpenGL3_DestroyFontsTexture();
      ImGui_ImplOpenGL3_CreateFontsTexture();
      ui::release_interface_font_inputs(io);
      // `old` goes here: the last frame drawn with it is already rendered.
    }
    std::string file_names = shown_file_names(app);
    std::string typed = typed_interface_texts(app);
    if (app.revision != glyph_revision || app.project.title != glyph_title || typed != glyph_typed ||
        file_names != glyph_file_names) {
      glyph_file_names = std::move(file_names);
      glyph_revision = app.revision;
      glyph_title = app.project.title;
      glyph_typed = std::move(typed);
      if (ui::add_interface_glyphs(document_texts(app))) ui::request_interface_atlas(scale);
    }
    ImGui::NewFrame();
    ui::after_new_frame();
    ui::e2e_probe_begin_frame();
    ui::draw_main_window(app, frame_chinese, layout, scale);
    ImGui::Render();
    ui::after_render();
    cursors.show(window, shown_cursor(ui::take_canvas_cursor(), ImGui::GetMouseCursor()));
    ui::e2e_probe_value("frames_drawn", static_cast<double>(++frames_drawn));
    ui::e2e_probe_value("rests_released", static_cast<double>(rests_released));
    ui::e2e_probe_end_frame();
    frame_ms.push_back(thread_cpu_ms() - t0);

    if (out.title) glfwSetWindowTitle(window, out.title->c_str());
    if (input.close_requested && out.cancel_close) glfwSetWindowShouldClose(window, GLFW_FALSE);

    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    glViewport(0, 0, fw, fh);
    auto bg = ui::to_imvec(app.palette.canvas);
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ui::delete_released_textures();  // only now are the frame's draw lists done with them
    if (out.take_screenshot) delivered = read_back_buffer(window);  // before the swap; delivered next frame
    glfwSwapBuffers(window);
    if (std::exchange(first_frame, false)) {
      startup.shown_ms = ms_since_launch();
      startup.first_frame_ms = startup.shown_ms - frame_started;
      if (print_timing) print_startup(startup, app);
    }

    if (input.close_requested && !out.cancel_close) break;
    // The tour's close goes through the next frame's close guard.
    if (out.close) glfwSetWindowShouldClose(window, GLFW_TRUE);
    // A close confirmed in the Unsaved Changes prompt, likewise.
    bool app_close = std::exchange(app.close_window, false);
    if (app_close) glfwSetWindowShouldClose(window, GLFW_TRUE);

    const ui::CanvasPending canvas = ui::canvas_pending();
    DrawingPending drawing;
    drawing.wheel_smoothing = canvas.wheel_smoothing;
    drawing.pointer_hold_seconds = canvas.drag_start_seconds;
    drawing.focus_move = ui::focus_move_pending();
    drawing.caret_blink_seconds = ui::caret_blink_seconds();
    drawing.interface_atlas = ui::interface_atlas_on_the_way();
    const FramePacing pacing = next_frame_pacing(app, drawing, out, services.now());
    app.repaint_requested = false;
    draw_now = pacing.draw_now || out.close || app_close || delivered.has_value();
    wait = pacing.wait_seconds;
    std::optional<double> rest_in;
    // Only input or more to draw keeps the program busy: the frames drawn after a timed wake (the
    // caret, the status text, this release's own wake) would otherwise put the rest off for ever.
    const bool busy = draw_now || std::exchange(input_state.input_seen, false);
    if (rest.after_frame(busy, services.now(), rest_in)) {
      release_memory_at_rest();
      ++rests_released;
    }
    if (rest_in) wait = wait ? std::min(*wait, *rest_in) : *rest_in;
  }

  if (print_timing && app.smoke_dir && !frame_ms.empty()) {
    std::printf("frame update (CPU, without the OpenGL draw): median %.3f ms, first frame %.1f ms, %zu frames\n",
                median(frame_ms), frame_ms.front(), frame_ms.size());
  }
  settle_autosave_at_exit(app, std::chrono::seconds(3));
  ui::release_canvas_picture();
  }
  ui::delete_released_textures();
  ui::disable_keyboard_navigation();
  g_input = nullptr;
  platform::stop_watching_drags();
  cursors.destroy();
  ui::forget_interface_fonts();  // an atlas being built allocates through the context
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  set_frame_wake(nullptr);
  glfwTerminate();
  return {};
}

}  // namespace vantrel
