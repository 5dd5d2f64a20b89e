/*
 * Sorts a file drop into a project to open or photos to import, and draws the hint shown while
 * files are dragged over the canvas. handle_drops takes the list from EditorApp, looks for a
 * project first, and only without one passes the images on with the element under the pointer as
 * target. Files are judged by extension alone; their content is not read here.
 */
#include "app/canvas/dropped_files.h"

#include "app/canvas/canvas_geometry.h"
#include "app/commands/photo_commands.h"
#include "app/commands/project_commands.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr Rgba8 kOverlayTint{0x15, 0x5B, 0xD0, 28};  // the same in both themes
constexpr float kOverlayTextSize = 20.0f;

// The listed extensions must be lower case without a dot, because file_extension returns them so
// and the comparison is exact.
bool is_one_of(const std::filesystem::path& path, std::initializer_list<const char*> extensions) {
  std::optional<std::string> ext = file_extension(path);
  if (!ext) return false;
  for (const char* e : extensions)
    if (*ext == e) return true;
  return false;
}

}  // namespace

std::optional<std::string> file_extension(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  std::size_t dot = name.rfind('.');
  // A leading dot marks a hidden name, not an extension: ".png" gives none, while "page.01.PNG"
  // gives "png". A trailing dot gives an empty extension, which matches no list.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  if (!is_valid_utf8(ext)) return std::nullopt;
  // Only ASCII letters change, so the bytes of other characters stay intact.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool is_project_path(const std::filesystem::path& path) { return is_one_of(path, {"vantrel", "json", "cbz"}); }

bool is_image_path(const std::filesystem::path& path) {
  return is_one_of(path, {"png", "jpg", "jpeg", "bmp", "svg", "webp"});
}

std::vector<std::filesystem::path> dropped_file_paths(const std::vector<std::filesystem::path>& dropped) {
  std::vector<std::filesystem::path> out;
  for (const auto& p : dropped)
    if (!p.empty()) out.push_back(p);
  return out;
}

std::vector<std::filesystem::path> supported_image_paths(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> out;
  for (const auto& p : paths)
    if (is_image_path(p)) out.push_back(p);
  return out;
}

std::optional<ElementId> drop_target(const ComicPage& page, const CanvasView& view, std::optional<Vec2f> pointer) {
  if (!pointer || page.elements.empty()) return std::nullopt;
  // Only the element returned by the hit test counts: if it is locked or holds text, nothing
  // beneath it is tried and the drop has no target.
  const ComicElement* hit = element_at_point(page.elements, view.screen_to_page(*pointer));
  if (!hit || hit->isLocked) return std::nullopt;
  if (hit->kind != ElementKind::Panel && hit->kind != ElementKind::Image && hit->kind != ElementKind::Sticker)
    return std::nullopt;
  return hit->id;
}

void handle_drops(EditorApp& app, const std::optional<CanvasView>& view, std::optional<Vec2f> pointer) {
  if (app.dropped_files.empty()) return;
  std::vector<std::filesystem::path> paths = dropped_file_paths(app.dropped_files);
  // Emptied before any work, so each drop is handled once, even when it is ignored or cannot be
  // used.
  app.dropped_files.clear();
  // The whole list is searched before any image is considered: dropping a.png, b.cbz and c.json
  // opens b.cbz and imports nothing.
  for (const auto& p : paths) {
    if (!is_project_path(p)) continue;
    // The first project wins and the rest of the drop is ignored, also when it cannot
    // be opened (the open says why); unsaved changes wait on the prompt.
    request_open_path(app, p);
    return;
  }
  std::vector<std::filesystem::path> images = supported_image_paths(paths);
  if (images.empty() || !view || !app.current_page_ptr()) return;
  import_photos_into_panels(app, images, drop_target(*app.current_page_ptr(), *view, pointer));
}

void append_drop_overlay(const EditorApp& app, const CanvasView& view, CanvasDisplayList& out) {
  // Returning before the clip is pushed keeps push and pop paired.
  if (!app.files_dragged_over) return;
  CanvasPrim clip;
  clip.kind = CanvasPrim::Kind::PushClip;
  clip.rect = view.area;
  out.push_back(clip);
  CanvasPrim tint;
  tint.kind = CanvasPrim::Kind::FillRect;
  tint.role = PaintRole::DropOverlay;
  tint.rect = view.area;
  tint.color = kOverlayTint;
  out.push_back(tint);
  CanvasPrim text;
  text.kind = CanvasPrim::Kind::Text;
  text.role = PaintRole::DropOverlay;
  text.p0 = view.area.centre();
  text.font_size = kOverlayTextSize;
  text.color = {app.palette.accent.r, app.palette.accent.g, app.palette.accent.b, 255};
  text.text = app.chinese ? "松开鼠标将照片导入分镜面板" : "Drop Photo to Place in Panel";
  out.push_back(std::move(text));
  // Without this pop, the area's clip would also apply to whatever is appended to the list
  // afterwards.
  CanvasPrim pop;
  pop.kind = CanvasPrim::Kind::PopClip;
  out.push_back(pop);
}

}  // namespace vantrel
