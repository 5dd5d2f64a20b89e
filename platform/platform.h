// The OS layer: the settings folder, system font lookup, and (for the application)
// file dialogs, clipboard, opening files with their default handler and drags
// from other programs over the main window.
// One Linux and one Windows source implement it; no OS header leaks out of here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform {

// ---- Settings folder ------------------------------------------------------
// The folder for preferences and the recovery file: the XDG config folder +
// "Vantrel" on Linux, the roaming application-data folder + "Vantrel" on
// Windows. Empty when the base folder cannot be found (the caller then uses
// "Vantrel" in the current folder).
std::filesystem::path settings_folder();

// ---- System fonts ---------------------------------------------------------
// A font file and the face inside it (collections hold several faces).
struct FontCandidate {
  std::filesystem::path path;
  int face_index = 0;
};

enum class FallbackScript : std::uint8_t { Chinese, Japanese, Korean };

// Candidate files for a lettering fallback face of the given script, best first.
// Bold sans where the system has it. The caller parse-checks each candidate.
std::vector<FontCandidate> lettering_fallback_candidates(FallbackScript script);

// Candidate files for the interface's Chinese fallback face, best first.
std::vector<FontCandidate> interface_cjk_candidates();

// Candidate files for the interface's symbol face (arrows and the like).
std::vector<FontCandidate> interface_symbol_candidates();

// ---- Unicode character classes -------------------------------------------
// True for a letter or a number in the Unicode sense (letters of every
// script, decimal digits, letter numbers such as Roman numerals, other numbers).
bool is_unicode_alphanumeric(char32_t c);

// ---- Memory ----------------------------------------------------------------
// Hands the heap's free pages back to the system (memory freed on worker threads stays with the
// allocator's arenas otherwise), so that a program at rest holds only what it uses.
void return_free_memory();

}  // namespace vantrel::platform

// ---- Interface services (vantrel_platform_ui) ------------------------------
// Native file dialogs, the system clipboard and opening files, folders and web
// addresses with their default handler. Never through a shell.
namespace vantrel::platform {

// Prepares the toolkit behind the dialogs and the clipboard; false when it
// cannot start (dialogs then count as cancelled, the clipboard as empty).
bool ui_init();
// Lets the toolkit handle its pending events; call once a frame.
void ui_pump_events();

struct FileFilter {
  std::string name;                     // shown in the dialog
  std::vector<std::string> extensions;  // without the dot; matched in any letter case
};

// Empty or none when cancelled. A save path without an extension gets the
// chosen filter's first extension.
std::optional<std::filesystem::path> pick_open_file(const std::string& title, const std::vector<FileFilter>& filters);
std::vector<std::filesystem::path> pick_open_files(const std::string& title, const std::vector<FileFilter>& filters);
std::optional<std::filesystem::path> pick_save_file(const std::string& title, const std::vector<FileFilter>& filters,
                                                    const std::string& suggested_name);

struct ClipboardPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA rows, top first
};
std::optional<ClipboardPixels> clipboard_image();
std::optional<std::string> clipboard_text();
void set_clipboard_text(const std::string& text);

// Opens a file or folder with the system's default application.
bool open_with_default_app(const std::filesystem::path& path);
// Shows the file selected in the file manager, else opens its folder.
bool show_in_folder(const std::filesystem::path& path);
// Opens an http(s) address in the default browser; other schemes are refused.
bool open_url(const std::string& url);

// ---- Drags from other programs over the main window ------------------------
// The window toolkit reports a drop of files but not a drag passing over the
// window; this watch tells that.
// The main window's handles in the window system: the X11 Display* and Window
// (Linux), the HWND in `window` (Windows).
struct NativeWindow {
  void* display = nullptr;
  std::uintptr_t window = 0;
};
// Starts the watch on `window` (once, on the interface thread, after ui_init);
// stop it before the window is destroyed. On Windows the watch is an OLE drop
// target on the window, which hands a drop of files on to the window as the
// ordinary file drop the toolkit already reports.
void watch_drags_over(const NativeWindow& window);
void stop_watching_drags();
// Whether something from another program is being dragged over the watched
// window now. `window_holds_button`: a pointer button went down in the window
// itself (a held button is then the user's own press there, not a drag).
bool drag_over_window(bool window_holds_button);

}  // namespace vantrel::platform
