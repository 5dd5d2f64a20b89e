/*
 * Checks the shelf's buttons and what each one does to the app. shelf_buttons supplies order,
 * labels, separators and tooltips for a language, and run_shelf_action carries out one button's
 * action. The element buttons change the current page, while the others open a library or a dialog
 * or read the clipboard through the fake services. The tests run an action on a fresh fixture and
 * then read the project, the selection, the status line or the recorded dialog calls.
 */
#include "app/views/shelf_view.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

TEST(ShelfView, ButtonsInOrderWithTheirLabelsInBothLanguages) {
  struct Case {
    ShelfAction action;
    const char* en;
    const char* zh;
  };
  const Case cases[] = {
      {ShelfAction::Panel, "+ Panel", "+ 分镜"},
      {ShelfAction::Speech, "+ Speech", "+ 对白气泡"},
      {ShelfAction::Thought, "+ Thought", "+ 思考云"},
      {ShelfAction::Burst, "+ Burst", "+ 爆发框"},
      {ShelfAction::SlantCaption, "+ Slant Caption", "+ 斜切旁白"},
      {ShelfAction::Text, "+ Text", "+ 纯文本"},
      {ShelfAction::Lettering, "+ 3D Lettering", "+ 3D字效"},
      {ShelfAction::ImportPhoto, "Import Photo...", "导入照片..."},
      {ShelfAction::PasteShot, "Paste Shot", "粘贴截图"},
      {ShelfAction::SvgAssets, "SVG Assets...", "矢量贴图..."},
  };
  const auto en = shelf_buttons(false), zh = shelf_buttons(true);
  // Comes before the loop because cases is indexed by the position of the buttons; a list longer
  // than the table would read past its end.
  ASSERT_EQ(std::size(cases), en.size());
  for (std::size_t i = 0; i < en.size(); ++i) {
    EXPECT_EQ(en[i].action, cases[i].action);
    EXPECT_EQ(en[i].label, cases[i].en);
    EXPECT_EQ(zh[i].label, cases[i].zh);
    // A separator stands between the element buttons and the photo buttons.
    EXPECT_EQ(en[i].separator_before, cases[i].action == ShelfAction::ImportPhoto);
    // Only the paste button has a tooltip, and being a key shortcut it is the same in both
    // languages.
    const char* tooltip = cases[i].action == ShelfAction::PasteShot ? "Ctrl+Shift+V" : "";
    EXPECT_EQ(en[i].tooltip, tooltip);
    EXPECT_EQ(zh[i].tooltip, tooltip);
  }
}

// What each element button puts on top of the current page, in each language.
TEST(ShelfActions, EachButtonAddsItsElementSelectedOnTop) {
  // A null pointer or an empty optional leaves that check out. The panel, caption and lettering
  // rows therefore check only the kind, the selection and the single undo step.
  struct Case {
    ShelfAction action;
    bool zh;
    ElementKind kind;
    std::optional<BalloonShape> shape;
    const char* text;  // null: not checked
    const char* fill;
    std::optional<TailStyle> tail;
  };
  using S = BalloonShape;
  using T = TailStyle;
  const Case cases[] = {
      {ShelfAction::Panel, false, ElementKind::Panel, {}, nullptr, nullptr, {}},
      {ShelfAction::Speech, false, ElementKind::Balloon, S::Oval, "HELLO!", "#FFFFFF", T::Curved},
      {ShelfAction::Speech, true, ElementKind::Balloon, S::Oval, "你好！", "#FFFFFF", T::Curved},
      {ShelfAction::Thought, false, ElementKind::Balloon, S::Thought, "HMMM...", "#FFFFFF", T::Dots},
      {ShelfAction::Thought, true, ElementKind::Balloon, S::Thought, "嗯……", "#FFFFFF", T::Dots},
      {ShelfAction::Burst, false, ElementKind::Balloon, S::Burst, "BAM!", "#FFE064", T::Lightning},
      {ShelfAction::Burst, true, ElementKind::Balloon, S::Burst, "轰！", "#FFE064", T::Lightning},
      {ShelfAction::SlantCaption, false, ElementKind::Caption, {}, nullptr, nullptr, {}},
      {ShelfAction::Text, false, ElementKind::Caption, {}, nullptr, nullptr, {}},
      {ShelfAction::Lettering, false, ElementKind::Lettering, {}, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    // The app's language and the argument are set alike here, as in a frame drawn in that
    // language.
    f.app.chinese = c.zh;
    const std::size_t before = f.app.project.pages[0].elements.size();
    run_shelf_action(f.app, c.action, c.zh);
    const auto& elements = f.app.project.pages[0].elements;
    // Checked before back() so that an existing element is not taken for the new one. The action's
    // number is printed to tell which row failed.
    ASSERT_EQ(elements.size(), before + 1) << static_cast<int>(c.action);
    const ComicElement& e = elements.back();
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(f.app.selected, e.id);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
    if (c.shape) {
      ASSERT_TRUE(e.artwork);
      EXPECT_EQ(e.artwork->shape, *c.shape);
    }
    if (c.text) { EXPECT_EQ(e.text, c.text); }
    if (c.fill) { EXPECT_EQ(e.fillHex, c.fill); }
    if (c.tail) {
      // The size is checked first because front() on an empty list is undefined.
      ASSERT_TRUE(e.balloonTails && e.balloonTails->size() == 1);
      EXPECT_EQ(e.balloonTails->front().style, *c.tail);
    }
  }
}

// The starting text is written into the element when it is placed. A later change of language
// affects the labels, not the project's content.
TEST(ShelfActions, PlacedTextKeepsItsLanguageAfterASwitch) {
  test::AppFixture f;
  run_shelf_action(f.app, ShelfAction::Speech, true);
  f.app.chinese = false;
  EXPECT_EQ(f.app.project.pages[0].elements.back().text, "你好！");
}

// The window flags are independent: opening the library sets its own and closes neither the
// template chooser nor the script window.
TEST(ShelfActions, SvgAssetsOpensTheLibraryAndLeavesTheOtherWindows) {
  test::AppFixture f;
  f.app.templates_open = true;
  f.app.script_open = true;
  run_shelf_action(f.app, ShelfAction::SvgAssets, false);
  EXPECT_TRUE(f.app.assets_open);
  EXPECT_TRUE(f.app.templates_open);
  EXPECT_TRUE(f.app.script_open);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The fixture has no clipboard image until a test sets one. The hint's language follows the
// argument, since f.app.chinese is the same in both rounds. Comparing the whole project shows that
// nothing was added.
TEST(ShelfActions, PasteShotWithoutAnImageShowsTheHintInTheFrameLanguage) {
  for (bool zh : {false, true}) {
    test::AppFixture f;
    const auto before = f.app.project;
    run_shelf_action(f.app, ShelfAction::PasteShot, zh);
    EXPECT_EQ(f.app.project, before);
    ASSERT_TRUE(f.app.status);
    EXPECT_EQ(f.app.status->first, zh ? "请先截图 (Win+Shift+S) 或复制一张图片"
                                      : "Copy an image or take a screenshot (Win+Shift+S) first");
  }
}

TEST(ShelfActions, PasteShotPlacesTheClipboardImage) {
  test::AppFixture f;
  // Two by two pixels at four bytes each make the 16 bytes.
  f.services.image = ClipboardImage{2, 2, std::vector<std::uint8_t>(16, 200)};
  run_shelf_action(f.app, ShelfAction::PasteShot, false);
  // The first empty unlocked panel takes it.
  EXPECT_TRUE(f.app.project.pages[0].elements[0].imageData);
}

// No file is chosen, so the test covers only the request: one open dialog whose first filter is
// for images.
TEST(ShelfActions, ImportPhotoAsksForPhotos) {
  test::AppFixture f;
  run_shelf_action(f.app, ShelfAction::ImportPhoto, false);
  ASSERT_EQ(f.services.dialog_calls.size(), 1u);
  EXPECT_EQ(f.services.dialog_calls[0].kind, test::FakeServices::DialogCall::Kind::Open);
  ASSERT_FALSE(f.services.dialog_calls[0].filters.empty());
  EXPECT_EQ(f.services.dialog_calls[0].filters[0].name, "Images");
}

}  // namespace
}  // namespace vantrel
