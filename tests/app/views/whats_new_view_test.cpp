/*
 * Checks the texts of the What's New window in English and Chinese, and its link. `whats_new_view`
 * takes only the language flag and returns the texts, while `open_release_notes` asks the editor's
 * services to open a web address and leaves the window and the status as they were.
 */
#include "app/views/whats_new_view.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

TEST(WhatsNewView, TextsInBothLanguages) {
  const WhatsNewView en = whats_new_view(false), zh = whats_new_view(true);
  EXPECT_EQ(en.intro, "Built to turn your photos and screenshots into finished comics quickly.");
  EXPECT_EQ(zh.intro, "让普通照片与屏幕截图更快变成整洁好看的多格漫画：");
  // A null entry skips the heading check for that item; its descriptions are still checked.
  const char* headings_en[] = {"Paste Screenshots, Text & Batch Photos", nullptr,
                               "Smoother Zoom, Grid & 8 Page Palettes", "Safe Atomic Save & Multi-Script Lettering",
                               "PDF, PNG, JPEG & CBZ Export up to 600 DPI"};
  const char* headings_zh[] = {"截图直贴、外部文本粘贴 & 多图自动组册", "全新分组属性栏、图层选层与多选对齐",
                               "光标精准缩放、网格参考 & 8 套整页一键配色", "防损毁安全保存 & 中日韩英混排字效",
                               "支持 PDF / PNG / JPEG / CBZ 四格式与最高 600 DPI"};
  for (std::size_t i = 0; i < 5; ++i) {
    if (headings_en[i]) { EXPECT_EQ(en.items[i].heading, headings_en[i]); }
    EXPECT_EQ(zh.items[i].heading, headings_zh[i]);
    EXPECT_FALSE(en.items[i].description.empty());
    EXPECT_FALSE(zh.items[i].description.empty());
    // Differing descriptions show that neither language was left holding the other's text.
    EXPECT_NE(en.items[i].description, zh.items[i].description);
  }
  EXPECT_EQ(en.items[0].description,
            "Press Ctrl+V to paste copied text or screenshots straight onto your page, or drag multiple photos from "
            "Explorer to auto-fill panels and create new pages.");
  EXPECT_EQ(zh.items[3].description,
            "工程写入先写临时校验再原子替换并附 15 秒自动草稿保护；新增透明「+ 纯文本」工具，英日中韩混排对白与 3D "
            "标题清晰不缺字。");
  EXPECT_EQ(en.release_notes_label, std::string("View All Release Notes on ") + kProductWebHost + " ↗");
  EXPECT_EQ(zh.release_notes_label, "去官网查看完整版本更新记录 ↗");
  EXPECT_EQ(en.close_label, "Close");
  EXPECT_EQ(zh.close_label, "关闭");
}

TEST(WhatsNewView, TheLinkOpensTheFixedHttpsAddressAndTheWindowStays) {
  test::AppFixture f;
  f.app.whats_new_open = true;
  // The launch is still recorded when it fails, so the address can be checked together with the
  // silence afterwards: no status message, and the window still open.
  f.services.launch_fails = true;  // a failure is ignored
  open_release_notes(f.app);
  EXPECT_EQ(f.services.opened_urls, std::vector<std::string>{"https://vantrel.app/releases/windows-1-1"});
  // The address is tied to the host constant, which the link's label uses too.
  EXPECT_EQ(release_notes_url(), std::string("https://") + kProductWebHost + "/releases/windows-1-1");
  EXPECT_TRUE(f.app.whats_new_open);
  EXPECT_FALSE(f.app.status);
}

}  // namespace
}  // namespace vantrel
