/*
 * Puts photos into the comic by three routes: one into a given element, one as a new image layer,
 * or a batch shared out over panels; it also resets a photo's crop. Files are read and
 * trial-decoded through check_photo before the single undo step is taken, so a cancelled dialog or
 * a choice with nothing usable leaves the history alone. choose_photos picks the single or the
 * batch route from the selection. An element that gets a new image must also have its cached
 * textures dropped.
 */
#include "app/commands/photo_commands.h"

#include "app/commands/element_commands.h"
#include "image/image_decode.h"
#include "project/folder_files.h"
#include "util/out_of_memory.h"

namespace vantrel {

namespace {

constexpr std::uint32_t kCheckSize = 64;
constexpr double kBatchStagger = 24.0;
constexpr std::uint8_t kBatchPageTemplate = 3;  // "Four-Panel Grid"

const char* unsupported_text(const EditorApp& app) {
  return app.chinese ? "无法识别或已损坏的图片文件" : "Unsupported or corrupt image file";
}

// Both caches are keyed by element id, which stays the same when an image is replaced, so an entry
// left behind would still belong to the old photo.
void forget_textures(EditorApp& app, const ElementId& id) {
  app.photo_textures.erase(id);
  app.vector_textures.erase(id);
}

std::string out_of_memory_text() { return "Failed to read image: " + std::string(kOutOfMemoryText); }

// A chosen file read and checked: its bytes, or why not. Running out of memory while reading or
// decoding says nothing of the file, so it is told apart from a file that is no image.
struct CheckedPhoto {
  // Set only when the file was both read and decoded. Without it, read_error tells of a failed
  // read, and a file whose content is no image leaves read_error empty and out_of_memory false.
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> read_error;
  bool out_of_memory = false;
};

CheckedPhoto check_photo(const std::filesystem::path& path) {
  CheckedPhoto out;
  auto bytes = read_photo_file(path);
  if (!bytes) {
    out.out_of_memory = bytes.error() == kOutOfMemoryText;
    out.read_error = bytes.error();
    return out;
  }
  // photo_decodes answers only yes or no, so a change in this thread's count of allocation
  // failures during the call is what marks a failed decode as a memory shortage.
  const std::uint64_t failures = allocation_failures_on_this_thread();
  if (photo_decodes(*bytes)) out.bytes = std::move(bytes.value());
  else out.out_of_memory = allocation_failures_on_this_thread() != failures;
  return out;
}

// One chosen file read and checked, with the commands' messages; none when the
// file is unusable (the message, if any, is already shown).
std::optional<std::vector<std::uint8_t>> usable_photo(EditorApp& app, const std::filesystem::path& path,
                                                      bool report_read_error) {
  CheckedPhoto photo = check_photo(path);
  if (photo.bytes) return std::move(photo.bytes);
  // Tested first because a read that ran out of memory sets read_error too. It is reported even
  // when report_read_error is false, whereas other read errors then stay silent.
  if (photo.out_of_memory) app.set_status(out_of_memory_text());
  else if (!photo.read_error) app.set_status(unsupported_text(app));
  else if (report_read_error) app.set_status("Failed to read image: " + *photo.read_error);
  return std::nullopt;
}

std::optional<std::filesystem::path> pick_one_photo(EditorApp& app) {
  return app.services().pick_open_file(app.chinese ? "选择图片" : "Choose Image", {photo_dialog_filter()});
}

}  // namespace

DialogFilter photo_dialog_filter() { return {"Images", {"png", "jpg", "jpeg", "webp", "bmp", "svg"}}; }

Result<std::vector<std::uint8_t>> read_photo_file(const std::filesystem::path& path) {
  return read_regular_file_capped(path, kMaxPhotoFileBytes);
}

bool photo_decodes(const std::vector<std::uint8_t>& bytes) {
  return decode_image_bytes(bytes, kCheckSize, kCheckSize).has_value();
}

void choose_photos(EditorApp& app) {
  if (app.selected) {
    if (const ComicElement* e = find_on_current_page(app, *app.selected); e && accepts_photo(*e)) {
      import_photo_into_panel(app, e->id);
      return;
    }
  }
  std::vector<std::filesystem::path> files =
      app.services().pick_open_files(app.chinese ? "选择图片" : "Choose Images", {photo_dialog_filter()});
  if (files.empty()) return;
  import_photos_into_panels(app, files, std::nullopt);
}

void reset_photo_crop(EditorApp& app, ElementId id) {
  // Taken before the element is looked for, so a missing or locked one still leaves an undo step,
  // without a change or a message.
  app.push_undo(app.project.clone());
  ComicPage* page = app.current_page_ptr();
  if (!page || page->elements.empty()) return;
  for (auto& e : page->elements) {
    if (e.id != id || e.isLocked) continue;
    e.imageScale = 1.0;
    e.imageOffsetX = 0.0;
    e.imageOffsetY = 0.0;
    app.mark_changed();
    app.set_status(app.chinese ? "已重置照片裁切" : "Photo crop reset");
    return;
  }
}

void add_photo_layer(EditorApp& app) {
  std::optional<std::filesystem::path> path = pick_one_photo(app);
  if (!path) return;
  std::optional<std::vector<std::uint8_t>> bytes = usable_photo(app, *path, false);
  if (!bytes) return;
  app.push_undo(app.project.clone());
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  ComicElement e = ComicElement::create(ElementKind::Image, page_centre(*page));
  e.set_image(ImageData(std::move(*bytes)));
  place_and_select(app, std::move(e));
  app.set_status(app.chinese ? "已添加独立图片图层" : "Added photo layer");
}

void import_photo_into_panel(EditorApp& app, ElementId id) {
  std::optional<std::filesystem::path> path = pick_one_photo(app);
  if (!path) return;
  std::optional<std::vector<std::uint8_t>> bytes = usable_photo(app, *path, true);
  if (!bytes) return;
  app.push_undo(app.project.clone());
  // No lock or kind test: the callers offer this only for suitable elements.
  ComicElement* e = find_on_current_page(app, id);
  if (!e) return;
  e->set_image(ImageData(std::move(*bytes)));
  forget_textures(app, id);
  app.mark_changed();
  app.set_status(app.chinese ? "照片已导入面板" : "Photo imported");
}

void import_photos_into_panels(EditorApp& app, const std::vector<std::filesystem::path>& files,
                               std::optional<ElementId> target) {
  std::vector<std::vector<std::uint8_t>> usable;
  std::size_t failed = 0;
  bool out_of_memory = false;
  for (const auto& path : files) {
    CheckedPhoto photo = check_photo(path);
    if (photo.bytes) usable.push_back(std::move(*photo.bytes));
    else ++failed;
    // One shortage anywhere in the batch sticks, but it is reported only when no file is usable;
    // otherwise failed files are left out without a message.
    out_of_memory = out_of_memory || photo.out_of_memory;
  }
  if (usable.empty()) {
    if (failed > 0) app.set_status(out_of_memory ? out_of_memory_text() : unsupported_text(app));
    return;
  }
  app.push_undo(app.project.clone());
  std::size_t placed = 0, pages_added = 0;
  std::optional<ElementId> last_placed;

  auto place_as_new_image = [&](std::vector<std::uint8_t>& bytes) {
    ComicPage* page = app.current_page_ptr();
    if (!page) return;  // the file is dropped
    CanvasPoint centre = page_centre(*page);
    // Photos placed in panels count too: with two already placed, the layer sits 48 to the right
    // of and below the centre.
    double offset = kBatchStagger * static_cast<double>(placed);
    ComicElement e = ComicElement::create(ElementKind::Image, {centre.x + offset, centre.y + offset});
    e.set_image(ImageData(std::move(bytes)));
    last_placed = e.id;
    page->elements.push_back(std::move(e));
    ++placed;
  };

  for (std::size_t k = 0; k < usable.size(); ++k) {
    std::optional<ElementId> receiver;
    // The target takes only the first usable photo, whether or not it is empty; the rest look for
    // empty panels.
    if (k == 0 && target) {
      receiver = target;
    } else if (ComicPage* page = app.current_page_ptr(); page && first_empty_unlocked_panel(*page)) {
      // Searched afresh for each photo, on the current page only. With two empty panels and five
      // photos, the first two go here, the third adds a page and the others look for panels there.
      receiver = first_empty_unlocked_panel(*page)->id;
    } else if (usable.size() >= 2) {
      // A lone photo does not get here: it becomes a layer on the current page instead. With two
      // pages in the project, the new one is numbered 3.
      app.project.pages.push_back(bridge::template_page(kBatchPageTemplate, app.project.pages.size() + 1));
      app.current_page = app.project.pages.size() - 1;
      // A page change ends corner editing and in-place editing, as the page keys do.
      app.edit_corners = false;
      app.inline_edit.reset();
      ++pages_added;
      for (const auto& e : app.project.pages.back().elements) {
        if (e.kind == ElementKind::Panel) {
          receiver = e.id;
          break;
        }
      }
    }
    // Looked up by id only now, since adding a page can move the stored pages in memory. A target
    // that is not on the current page falls back to a new layer.
    ComicElement* e = receiver ? find_on_current_page(app, *receiver) : nullptr;
    if (!e) {
      place_as_new_image(usable[k]);
      continue;
    }
    e->set_image(ImageData(std::move(usable[k])));
    forget_textures(app, e->id);
    last_placed = e->id;
    ++placed;
  }

  if (pages_added > 0) {
    app.stamp_all_pages();
    app.prune_texture_caches();
    app.fit_requested = true;
  }
  // Nothing is placed when a lone photo finds no page to hold it; the selection and the status
  // then stay as they were.
  if (placed == 0) return;
  app.select_element(last_placed);
  app.mark_changed();
  if (pages_added > 0) {
    app.set_status(app.chinese ? "已导入 " + std::to_string(placed) + " 张照片（自动新增 " +
                                     std::to_string(pages_added) + " 页）"
                               : "Imported " + std::to_string(placed) + " photos across " +
                                     std::to_string(pages_added) + " new page(s)");
  } else if (placed == 1) {
    app.set_status(app.chinese ? "照片已导入分镜" : "Photo imported into panel");
  } else {
    app.set_status(app.chinese ? "已批量导入 " + std::to_string(placed) + " 张照片"
                               : "Imported " + std::to_string(placed) + " photos");
  }
}

}  // namespace vantrel
