/*
 * Builds the right-click menu from the selection and runs the item chosen from it.
 * context_menu_items picks the canvas or the element form, and arrange_menu_items supplies the
 * entries behind the Arrange submenu. The chosen action then goes to run_context_menu_action,
 * which looks the selection up again in the list it is given. Both sides share only the action
 * value, so a new item needs an entry in a list and a case in a switch.
 */
#include "app/canvas/context_menu.h"

#include "app/canvas/inline_editor.h"
#include "app/commands/clipboard_commands.h"
#include "app/commands/element_commands.h"
#include "app/commands/photo_commands.h"
#include "app/commands/style_commands.h"

namespace vantrel {

namespace {

using Action = CanvasMenuAction;
using Kind = CanvasMenuItem::Kind;

CanvasMenuItem item(bool zh, Action a, const char* en, const char* cn) { return {Kind::Item, a, zh ? cn : en}; }
CanvasMenuItem submenu(bool zh, Action a, const char* en, const char* cn) { return {Kind::Submenu, a, zh ? cn : en}; }
CanvasMenuItem separator() { return {Kind::Separator, Action::None, {}}; }

bool is_text_kind(ElementKind k) {
  return k == ElementKind::Balloon || k == ElementKind::Caption || k == ElementKind::Lettering;
}

// Null both when nothing is selected and when the selected id is not in the list;
// context_menu_items tells the two apart by testing app.selected first.
const ComicElement* target(const EditorApp& app, const std::vector<ComicElement>& elements) {
  if (!app.selected) return nullptr;
  for (const ComicElement& e : elements)
    if (e.id == *app.selected) return &e;
  return nullptr;
}

std::vector<CanvasMenuItem> canvas_items(bool zh) {
  return {item(zh, Action::Paste, "Paste / Paste Screenshot", "粘贴元素或截图"),
          separator(),
          item(zh, Action::AddPanel, "+ Panel", "+ 添加分镜"),
          item(zh, Action::AddPhotoLayer, "+ Add Photo Layer...", "+ 添加独立图片层..."),
          item(zh, Action::AddPlainText, "+ Plain Text", "+ 添加纯文本"),
          item(zh, Action::AddLettering, "+ 3D Lettering", "+ 添加 3D 字效"),
          submenu(zh, Action::Zoom, "Zoom", "画布缩放"),
          item(zh, Action::FitPage, "Fit Page (Ctrl+0)", "自适应画布 (Ctrl+0)")};
}

// The lock decides most of the menu: a locked element keeps only Copy, Copy Style and Unlock,
// since these do not alter its content or place. The order of the pushes is the order of the
// items.
std::vector<CanvasMenuItem> element_items(const EditorApp& app, const ComicElement& e) {
  const bool zh = app.chinese, unlocked = !e.isLocked;
  const bool picture = e.kind == ElementKind::Panel || e.kind == ElementKind::Image || e.kind == ElementKind::Sticker;
  std::vector<CanvasMenuItem> out;
  if (unlocked && is_text_kind(e.kind)) out.push_back(item(zh, Action::EditText, "Edit Text", "编辑文字"));
  if (unlocked && picture) {
    out.push_back(item(zh, Action::ImportPhoto, "Import / Replace Photo...", "导入 / 替换照片..."));
    out.push_back(item(zh, Action::PasteScreenshot, "Paste Clipboard Screenshot", "粘贴剪贴板截图"));
    // Offered only with a photo present, as there is no crop to reset without one.
    if (e.imageData) out.push_back(item(zh, Action::ResetPhotoCrop, "Reset Photo Crop", "重置照片裁切"));
  }
  out.push_back(separator());
  out.push_back(item(zh, Action::Copy, "Copy (Ctrl+C)", "复制 (Ctrl+C)"));
  out.push_back(item(zh, Action::CopyStyle, "Copy Style", "复制样式"));
  if (unlocked && app.style_clipboard) out.push_back(item(zh, Action::PasteStyle, "Paste Style", "粘贴样式"));
  if (unlocked) {
    out.push_back(item(zh, Action::Duplicate, "Duplicate (Ctrl+D)", "创建副本 (Ctrl+D)"));
    out.push_back(item(zh, Action::CenterHorizontally, "Center Horizontally", "页面水平居中"));
    out.push_back(submenu(zh, Action::Arrange, "Arrange Layer", "图层顺序"));
  }
  out.push_back(separator());
  // One action serves both labels, so the label tells the current state and the command only has
  // to toggle.
  out.push_back(unlocked ? item(zh, Action::ToggleLock, "Lock", "锁定") : item(zh, Action::ToggleLock, "Unlock", "解锁"));
  if (unlocked) out.push_back(item(zh, Action::Delete, "Delete (Del)", "删除 (Del)"));
  return out;
}

}  // namespace

std::vector<CanvasMenuItem> context_menu_items(const EditorApp& app, const std::vector<ComicElement>& elements) {
  // No selection gives the canvas form, while a selection missing from the list gives an empty
  // menu below. Falling back to the canvas form there would offer page actions while an element
  // still counts as selected.
  if (!app.selected) return canvas_items(app.chinese);
  const ComicElement* e = target(app, elements);
  return e ? element_items(app, *e) : std::vector<CanvasMenuItem>{};
}

std::vector<CanvasMenuItem> arrange_menu_items(bool zh) {
  return {item(zh, Action::BringToFront, "Bring to Front", "置于顶层"),
          item(zh, Action::BringForward, "Bring Forward", "上移一层"),
          item(zh, Action::SendBackward, "Send Backward", "下移一层"),
          item(zh, Action::SendToBack, "Send to Back", "置于底层")};
}

void run_context_menu_action(EditorApp& app, CanvasMenuAction action, const std::vector<ComicElement>& elements) {
  // These actions need no element, so they are served before the lookup and work without a
  // selection.
  switch (action) {
    case Action::Paste: return paste(app);
    case Action::AddPanel: return add_element(app, ElementKind::Panel);
    case Action::AddPhotoLayer: return add_photo_layer(app);
    case Action::AddPlainText: return add_plain_text(app);
    case Action::AddLettering: return add_element(app, ElementKind::Lettering);
    case Action::FitPage: app.fit_requested = true; return;
    default: break;
  }
  const ComicElement* found = target(app, elements);
  if (!found) return;
  // The commands below get e.id from this copy, so the id stays valid even if a command removes or
  // reorders the elements in the list. Delete is the plainest case.
  const ComicElement e = found->clone();
  switch (action) {
    case Action::EditText: return begin_inline_edit(app, e.id);
    case Action::ImportPhoto: return import_photo_into_panel(app, e.id);
    // Takes no id, unlike the photo import above; the result is dropped because the menu has
    // nothing to do with it.
    case Action::PasteScreenshot: (void)paste_screenshot(app); return;
    case Action::ResetPhotoCrop: return reset_photo_crop(app, e.id);
    // Done here without a command: the clipboard takes the whole element as it is in the list, not
    // its id, so a later change to the page's element does not replace what was copied.
    case Action::Copy: app.element_clipboard = e; return;
    case Action::CopyStyle: return copy_style(app, e.id);
    case Action::PasteStyle: return apply_style(app, e.id);
    case Action::Duplicate: return duplicate_element(app, e.id);
    case Action::CenterHorizontally: return center_horizontally(app, e.id);
    case Action::ToggleLock: return toggle_lock(app, e.id);
    case Action::Delete: return delete_element(app, e.id);
    case Action::BringToFront: return move_in_z_order(app, e.id, kBringToFront);
    // A step of 1 moves up one layer and -1 down one; the two ends use named constants in place of
    // a step.
    case Action::BringForward: return move_in_z_order(app, e.id, 1);
    case Action::SendBackward: return move_in_z_order(app, e.id, -1);
    case Action::SendToBack: return move_in_z_order(app, e.id, kSendToBack);
    // Zoom and Arrange end here without effect, because they only open submenus.
    default: return;
  }
}

}  // namespace vantrel
