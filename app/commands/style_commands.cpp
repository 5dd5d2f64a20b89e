/*
 * Copies an element's look into the app's style clipboard and writes it onto another element,
 * looked up on the current page both times. The clipboard stays filled after an apply, so one copy
 * can serve several targets. How much is written depends on the target's kind and on whether both
 * sides have an artwork.
 */
#include "app/commands/style_commands.h"

#include "app/commands/element_commands.h"

namespace vantrel {

namespace {

bool takes_font(ElementKind kind) {
  return kind == ElementKind::Balloon || kind == ElementKind::Caption || kind == ElementKind::Lettering;
}

}  // namespace

void copy_style(EditorApp& app, ElementId id) {
  const ComicElement* e = find_on_current_page(app, id);
  if (!e) return;
  // Filled by position, so the order here must match the fields of CopiedStyle. Font values are
  // taken from an element of any kind; takes_font holds them back when the style is applied.
  app.style_clipboard = CopiedStyle{e->fillHex,    e->strokeHex,   e->strokeWidth,          e->cornerRadius,
                                    e->opacity,    e->fontName,    e->fontSize,             e->lineHeightMultiplier,
                                    e->fillPattern, e->strokeStyle, e->artwork};
  app.set_status(app.chinese ? "已复制样式" : "Style copied");
}

void apply_style(EditorApp& app, ElementId id) {
  if (!app.style_clipboard) {
    app.set_status(app.chinese ? "请先复制一个对象的样式" : "Copy an item's style first");
    return;
  }
  app.push_undo(app.project.clone());
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  ComicElement* e = nullptr;
  for (auto& candidate : page->elements) {
    if (candidate.id == id && !candidate.isLocked) {
      e = &candidate;
      break;
    }
  }
  if (!e) return;
  const CopiedStyle& s = *app.style_clipboard;
  e->fillHex = s.fillHex;
  e->strokeHex = s.strokeHex;
  e->strokeWidth = s.strokeWidth;
  e->cornerRadius = s.cornerRadius;
  e->opacity = s.opacity;
  if (takes_font(e->kind)) {
    e->fontName = s.fontName;
    e->fontSize = s.fontSize;
    e->lineHeightMultiplier = s.lineHeightMultiplier;
  }
  e->fillPattern = s.fillPattern;
  e->strokeStyle = s.strokeStyle;
  // When either side has no artwork, the target's is left as it is and none is created.
  if (e->artwork && s.artwork) {
    // Shape, link and bridge bend belong to the target.
    e->artwork->textHex = s.artwork->textHex;
    e->artwork->gradientEndHex = s.artwork->gradientEndHex;
    e->artwork->shadow = s.artwork->shadow;
  }
  app.mark_changed();
  app.set_status(app.chinese ? "已应用样式" : "Style applied");
}

}  // namespace vantrel
