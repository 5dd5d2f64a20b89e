/*
 * Builds the What's New window's texts afresh on each call, from a constant table that holds both
 * languages side by side. The caller's language flag picks one form of each text, and the result
 * owns its strings, so a language change needs only another call. The release-notes address is
 * joined from the header's constants and handed to the app's services.
 */
#include "app/views/whats_new_view.h"

#include "app/views/view_text.h"

namespace vantrel {

namespace {

// The table fills these by position, so swapping two fields here would compile and still mix up
// the languages.
struct ItemText {
  const char* heading_en;
  const char* description_en;
  const char* heading_zh;
  const char* description_zh;
};

// The count must match WhatsNewView::items, because the loop below uses one index for both arrays.
// A row left out would hold null pointers, which cannot become a std::string.
constexpr std::array<ItemText, 5> kItems{{
    {"Paste Screenshots, Text & Batch Photos",
     "Press Ctrl+V to paste copied text or screenshots straight onto your page, or drag multiple photos from "
     "Explorer to auto-fill panels and create new pages.",
     "截图直贴、外部文本粘贴 & 多图自动组册",
     "直接按 Ctrl+V 即可把截好的图或复制的文字贴进漫画；从文件夹一次性拖入多张照片时，会自动顺序填满当前格并续建后续漫画页。"},
    {"Regrouped Inspector, Layers Menu & Multi-Select Align",
     "Use the flat Style / Arrange / Detail tabs, pick buried items from the Layers menu, Shift+click or drag a box "
     "to align multiple items, and Copy/Paste Styles.",
     "全新分组属性栏、图层选层与多选对齐",
     "右侧重做为清爽分组卡片与三段切换；右上「图层」随时直选底层遮挡元素；支持框选多选 6 向对齐、行距调节与复制/应用样式。"},
    {"Smoother Zoom, Grid & 8 Page Palettes",
     "Hold Ctrl + scroll to zoom right to your cursor, toggle Grid lines, customize exact page W x H, or switch any "
     "page's look with 8 coordinated palettes.",
     "光标精准缩放、网格参考 & 8 套整页一键配色",
     "按 Ctrl + 滚轮围绕鼠标光标精准缩放，画布右键可选缩放比例；支持开关参考网格、自定义宽高及 8 套一键协调配色（不改照片）。"},
    {"Safe Atomic Save & Multi-Script Lettering",
     "Projects save atomically with 15-second draft recovery and recent files. Plain text (+ Text), Chinese, "
     "Japanese, Korean, and English comic lettering render cleanly.",
     "防损毁安全保存 & 中日韩英混排字效",
     "工程写入先写临时校验再原子替换并附 15 秒自动草稿保护；新增透明「+ 纯文本」工具，英日中韩混排对白与 3D 标题清晰不缺字。"},
    {"PDF, PNG, JPEG & CBZ Export up to 600 DPI",
     "Export all pages or just the current one, give PNG pages a transparent background, and open .cbz comic "
     "archives to keep editing them.",
     "支持 PDF / PNG / JPEG / CBZ 四格式与最高 600 DPI",
     "可单独导出当前页，PNG 支持透明背景，导出最高可达 600 DPI 印刷级清晰度，.cbz 漫画包也能直接打开继续编辑。"},
}};

}  // namespace

WhatsNewView whats_new_view(bool chinese) {
  WhatsNewView v;
  v.intro = pick_text(chinese, "Built to turn your photos and screenshots into finished comics quickly.",
                      "让普通照片与屏幕截图更快变成整洁好看的多格漫画：");
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    const ItemText& t = kItems[i];
    v.items[i] = {chinese ? t.heading_zh : t.heading_en, chinese ? t.description_zh : t.description_en};
  }
  // The English label takes its host from the constant the link uses, so the two cannot drift
  // apart.
  v.release_notes_label = chinese ? std::string("去官网查看完整版本更新记录 ↗")
                                  : std::string("View All Release Notes on ") + kProductWebHost + " ↗";
  v.close_label = pick_text(chinese, "Close", "关闭");
  return v;
}

// The leading std::string makes + join text; two plain char pointers cannot be added.
std::string release_notes_url() { return std::string("https://") + kProductWebHost + kReleaseNotesPath; }

void open_release_notes(EditorApp& app) { (void)app.services().open_url(release_notes_url()); }

}  // namespace vantrel
