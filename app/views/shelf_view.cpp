#include "app/views/shelf_view.h"

#include "app/views/view_text.h"

namespace vantrel {

std::array<ShelfButton, 10> shelf_buttons(bool zh) {
  return {{
      {ShelfAction::Panel, pick_text(zh, "+ Panel", "+ 分镜"), {}, false},
      {ShelfAction::Speech, pick_text(zh, "+ Speech", "+ 对白气泡"), {}, false},
      {ShelfAction::Thought, pick_text(zh, "+ Thought", "+ 思考云"), {}, false},
      {ShelfAction::Burst, pick_text(zh, "+ Burst", "+ 爆发框"), {}, false},
      {ShelfAction::SlantCaption, pick_text(zh, "+ Slant Caption", "+ 斜切旁白"), {}, false},
      {ShelfAction::Text, pick_text(zh, "+ Text", "+ 纯文本"), {}, false},
      {ShelfAction::Lettering, pick_text(zh, "+ 3D Lettering", "+ 3D字效"), {}, false},
      {ShelfAction::ImportPhoto, pick_text(zh, "Import Photo...", "导入照片..."), {}, true},
      {ShelfAction::PasteShot, pick_text(zh, "Paste Shot", "粘贴截图"), "Ctrl+Shift+V", false},
      {ShelfAction::SvgAssets, pick_text(zh, "SVG Assets...", "矢量贴图..."), {}, false},
  }};
}

void run_shelf_action(EditorApp& app, ShelfAction action, bool zh) {
  (void)zh;
  switch (action) {
    case ShelfAction::Panel: break;
    case ShelfAction::Speech: break;
    case ShelfAction::Thought: break;
    case ShelfAction::Burst: break;
    case ShelfAction::SlantCaption: break;
    case ShelfAction::Text: break;
    case ShelfAction::Lettering: break;
    case ShelfAction::ImportPhoto: break;
    case ShelfAction::PasteShot: break;
    // Unlike the top bar's Assets button, the other windows stay as they are.
    case ShelfAction::SvgAssets: app.assets_open = true; break;
  }
}

}  // namespace vantrel
