/*
 * Describes the insert shelf as a table of buttons and carries out a click by switching on the
 * button's ShelfAction. The action value is the only link between the two halves, so a new button
 * needs both a table row and a case. Labels and starting texts are picked from the language flag
 * at each call, and no state is kept here.
 */
#include "app/views/shelf_view.h"

#include "app/commands/clipboard_commands.h"
#include "app/commands/element_commands.h"
#include "app/commands/photo_commands.h"
#include "app/views/view_text.h"

namespace vantrel {

std::array<ShelfButton, 10> shelf_buttons(bool zh) {
  // Array order is display order. The array size must match the rows: too many do not compile,
  // while a missing one leaves a default button at the end, with an empty id and the Panel action.
  return {{
      {ShelfAction::Panel, "panel", pick_text(zh, "+ Panel", "+ 分镜"), {}, false},
      {ShelfAction::Speech, "speech", pick_text(zh, "+ Speech", "+ 对白气泡"), {}, false},
      {ShelfAction::Thought, "thought", pick_text(zh, "+ Thought", "+ 思考云"), {}, false},
      {ShelfAction::Burst, "burst", pick_text(zh, "+ Burst", "+ 爆发框"), {}, false},
      {ShelfAction::SlantCaption, "slant_caption", pick_text(zh, "+ Slant Caption", "+ 斜切旁白"), {}, false},
      {ShelfAction::Text, "text", pick_text(zh, "+ Text", "+ 纯文本"), {}, false},
      {ShelfAction::Lettering, "lettering", pick_text(zh, "+ 3D Lettering", "+ 3D字效"), {}, false},
      {ShelfAction::ImportPhoto, "import_photo", pick_text(zh, "Import Photo...", "导入照片..."), {}, true},
      {ShelfAction::PasteShot, "paste_shot", pick_text(zh, "Paste Shot", "粘贴截图"), "Ctrl+Shift+V", false},
      {ShelfAction::SvgAssets, "svg_assets", pick_text(zh, "SVG Assets...", "矢量贴图..."), {}, false},
  }};
}

void run_shelf_action(EditorApp& app, ShelfAction action, bool zh) {
  switch (action) {
    case ShelfAction::Panel: add_element(app, ElementKind::Panel); break;
    case ShelfAction::Speech:
      // The three balloon buttons share one command and differ in shape, starting text, colour and
      // tail; Burst, for example, passes "BAM!", #FFE064 and a lightning tail.
      add_element_with_text(app, BalloonShape::Oval, pick_text(zh, "HELLO!", "你好！"), "#FFFFFF", TailStyle::Curved);
      break;
    case ShelfAction::Thought:
      add_element_with_text(app, BalloonShape::Thought, pick_text(zh, "HMMM...", "嗯……"), "#FFFFFF", TailStyle::Dots);
      break;
    case ShelfAction::Burst:
      add_element_with_text(app, BalloonShape::Burst, pick_text(zh, "BAM!", "轰！"), "#FFE064", TailStyle::Lightning);
      break;
    case ShelfAction::SlantCaption: add_caption(app); break;
    case ShelfAction::Text: add_plain_text(app); break;
    case ShelfAction::Lettering: add_element(app, ElementKind::Lettering); break;
    case ShelfAction::ImportPhoto: choose_photos(app); break;
    case ShelfAction::PasteShot:
      // A false return becomes a hint in the status bar, so that a click with nothing to paste
      // still gets an answer.
      if (!paste_screenshot(app))
        app.set_status(pick_text(zh, "Copy an image or take a screenshot (Win+Shift+S) first",
                                 "请先截图 (Win+Shift+S) 或复制一张图片"));
      break;
    // Unlike the top bar's Assets button, the other windows stay as they are.
    case ShelfAction::SvgAssets: app.assets_open = true; break;
  }
}

}  // namespace vantrel
