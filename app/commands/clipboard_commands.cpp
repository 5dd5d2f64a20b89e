#include "app/commands/clipboard_commands.h"

#include "app/commands/element_commands.h"
#include "export/png_encoder.h"
#include "image/rgba_bitmap.h"
#include "util/out_of_memory.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr double kPasteOffset = 24.0;
constexpr CanvasSize kPastedTextSize{280, 84};
constexpr double kPastedTextFontSize = 18.0;

// The clipboard image as PNG file bytes; none for a missing, oversized,
// empty or short image, or when encoding fails (`out_of_memory` tells when that was why).
std::optional<std::vector<std::uint8_t>> clipboard_png(EditorApp& app, bool& out_of_memory) {
  std::optional<ClipboardImage> image = app.services().clipboard_image();
  if (!image || !image_size_allowed(image->width, image->height)) return std::nullopt;
  // image_size_allowed bounds width x height x 4 to 512 MiB, so this cannot overflow.
  if (image->rgba.size() < std::uint64_t{image->width} * image->height * 4) return std::nullopt;
  auto png = encode_png_rgba(image->rgba, image->width, image->height);
  if (!png) {
    out_of_memory = png.error() == kOutOfMemoryText;
    return std::nullopt;
  }
  return std::move(png.value());
}

void paste_element(EditorApp& app, const ComicElement& source) {
  ComicElement copy = source.clone();
  app.push_undo(app.project.clone());
  make_copy_of(copy, kPasteOffset, kPasteOffset);
  if (app.current_page_ptr()) place_and_select(app, std::move(copy));
}

void paste_text(EditorApp& app, std::string text) {
  app.push_undo(app.project.clone());
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  place_and_select(app, make_frameless_text(*page, std::move(text), kPastedTextFontSize, kPastedTextSize));
  app.set_status(app.chinese ? "已粘贴外部文本到画布" : "Pasted text onto canvas");
}

}  // namespace

std::string caption_text_from_clipboard(std::string_view text, std::size_t limit) {
  text = trim_unicode_space(text);
  std::string out;
  out.reserve(std::min(text.size(), limit));
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = 0;
    char32_t cp = utf8_decode(text, pos, len);
    std::size_t before = out.size();
    utf8_append(out, cp);
    if (out.size() > limit) {
      out.resize(before);
      break;
    }
    pos += len;
  }
  return std::string(trim_unicode_space(out));
}

bool paste_screenshot(EditorApp& app) {
  bool out_of_memory = false;
  std::optional<std::vector<std::uint8_t>> png = clipboard_png(app, out_of_memory);
  if (!png) {
    // An image that could not be held is reported, not passed over for the clipboard's text.
    if (out_of_memory) app.set_status(std::string(kOutOfMemoryText));
    return out_of_memory;
  }
  app.push_undo(app.project.clone());
  ComicPage* page = app.current_page_ptr();
  if (!page) return true;
  ComicElement* receiver = nullptr;
  bool keep_selection = false;
  if (app.selected) {
    ComicElement* e = find_on_current_page(app, *app.selected);
    if (e && accepts_photo(*e)) {
      receiver = e;
      keep_selection = true;
    }
  }
  if (!receiver) receiver = first_empty_unlocked_panel(*page);
  if (receiver) {
    receiver->set_image(ImageData(std::move(*png)));
    app.photo_textures.erase(receiver->id);
    app.vector_textures.erase(receiver->id);
    if (!keep_selection) app.select_element(receiver->id);
  } else {
    ComicElement e = ComicElement::create(ElementKind::Image, page_centre(*page));
    e.set_image(ImageData(std::move(*png)));
    ElementId id = e.id;
    page->elements.push_back(std::move(e));
    app.select_element(id);
  }
  app.mark_changed();
  app.set_status(app.chinese ? "已粘贴剪贴板截图" : "Pasted screenshot from clipboard");
  return true;
}

void paste(EditorApp& app) {
  if (app.element_clipboard) {
    // Whatever happens here, nothing else is tried: once an element was copied,
    // Ctrl+V pastes it.
    paste_element(app, *app.element_clipboard);
    return;
  }
  if (paste_screenshot(app)) return;
  if (std::optional<std::string> raw = app.services().clipboard_text()) {
    std::string text = caption_text_from_clipboard(*raw);
    raw.reset();  // a clipboard of many megabytes is not kept around
    if (!text.empty()) {
      paste_text(app, std::move(text));
      return;
    }
  }
  app.set_status(app.chinese ? "剪贴板暂无可粘贴内容" : "Nothing to paste (copy text, image, or element first)");
}

}  // namespace vantrel
