/*
 * Checks both paste commands by direct calls and by key presses sent through the keyboard step,
 * with f.services standing in for the system clipboard. Ctrl+Shift+V takes an image only, while
 * Ctrl+V prefers a copied element and passes over an unusable image to the text. Text ends as a
 * caption after trimming, repair and a byte cap. Most tests also count undo steps, since a paste
 * with nothing usable must not add one, but a paste aimed at a missing page still does.
 */
#include "app/commands/clipboard_commands.h"

#include <gtest/gtest.h>

#include "app/frame/keyboard.h"
#include "app/support/app_fixture.h"
#include "app/support/undo_check.h"
#include "image/image_decode.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

using test::AppFixture;
using test::make_test_element;

// Refers to the live vector of page 0, whatever current_page says. A push_back may move the
// elements, so fetch single ones again after it.
std::vector<ComicElement>& elements(AppFixture& f) { return f.app.project.pages[0].elements; }

// Bytes rise by 7 and wrap at 256, so the first pixel is 0, 7, 14, 21. Channels differ and alpha
// varies, which makes swapped channels or lost alpha show up in the comparison.
ClipboardImage small_image(std::uint32_t w = 5, std::uint32_t h = 3) {
  ClipboardImage image{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
  return image;
}

void press(AppFixture& f, Key key, std::uint8_t mods) {
  FrameInput in;
  in.keys = {{key, mods}};
  run_keyboard_step(f.app, in);
}

// The stored bytes are a PNG file that decodes to the clipboard's pixels.
void expect_holds(const ComicElement& e, const ClipboardImage& image) {
  // A fatal assertion leaves only this helper; the calling test runs on.
  ASSERT_TRUE(e.imageData);
  auto decoded = decode_image_bytes(e.imageData->bytes(), 64, 64);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, image.width);
  EXPECT_EQ(decoded->height, image.height);
  // Exact equality, so the stored form must be lossless and keep colour values even under low
  // alpha.
  EXPECT_EQ(decoded->pixels, image.rgba);
}

TEST(PasteScreenshot, PicksTheReceiverInTheGivenOrder) {
  // Each arrangement returns the index of the element that must receive the
  // image, or none for a new image element; `keeps_selection` for case 1.
  struct Case {
    const char* name;
    std::function<std::optional<std::size_t>(AppFixture&)> arrange;
    bool keeps_selection;
  };
  auto with_photo = [](ComicElement& e) { e.set_image(ImageData(std::vector<std::uint8_t>{9, 9})); };
  const Case cases[] = {
      {"selected panel with a photo",
       [&](AppFixture& f) -> std::optional<std::size_t> {
         // An unlocked selected panel receives the image although it already holds a photo and
         // other elements come before it.
         with_photo(elements(f)[2]);
         f.app.select_element(elements(f)[2].id);
         return 2;
       },
       true},
      {"selected balloon, locked and filled panels skipped",
       [&](AppFixture& f) -> std::optional<std::size_t> {
         // Index 0 drops out by its lock and index 1 by its photo, so the search ends at 2. The
         // selection then moves from the balloon to that panel.
         elements(f)[0].isLocked = true;
         with_photo(elements(f)[1]);
         ComicElement b = ComicElement::create(ElementKind::Balloon, {50, 50});
         elements(f).push_back(b);
         f.app.select_element(b.id);
         return 2;
       },
       false},
      {"selected locked panel",
       [&](AppFixture& f) -> std::optional<std::size_t> {
         // The lock disqualifies the selected panel, and the search starts from the front of the
         // page, where 0 is free.
         elements(f)[2].isLocked = true;
         f.app.select_element(elements(f)[2].id);
         return 0;
       },
       false},
      {"no empty panel",
       [&](AppFixture& f) -> std::optional<std::size_t> {
         for (auto& e : elements(f)) with_photo(e);
         return std::nullopt;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    std::optional<std::size_t> expected = c.arrange(f);
    f.services.image = small_image();
    auto selected_before = f.app.selected;
    int live = 0;
    // Every element gets a cached texture, so the test can tell dropping the receiver's entry from
    // clearing the whole cache.
    for (const auto& e : elements(f)) f.app.photo_textures[e.id] = {e.id, 1, 1, std::make_shared<test::CountingTexture>(live), {}};
    std::size_t count = elements(f).size();
    test::expect_one_undoable_step(f, [&] {
      ASSERT_TRUE(paste_screenshot(f.app));
      EXPECT_EQ(f.app.status->first, "Pasted screenshot from clipboard");
      ASSERT_EQ(elements(f).size(), count + (expected ? 0 : 1));
      const ComicElement& receiver = expected ? elements(f)[*expected] : elements(f).back();
      if (!expected) {
        EXPECT_EQ(receiver.kind, ElementKind::Image);
        // A new element is centred across the page by its own width, so the middle is compared and
        // not the origin.
        EXPECT_DOUBLE_EQ(receiver.frame.origin.x + receiver.frame.size.width / 2, 306);
      }
      EXPECT_EQ(f.app.selected, c.keeps_selection ? selected_before : receiver.id);
      EXPECT_EQ(f.app.selected_ids.size(), 1u);
      expect_holds(receiver, *f.services.image);
      EXPECT_FALSE(f.app.photo_textures.contains(receiver.id));  // rebuilt from the new bytes
      // Removing the cache entry must also free its texture. With three elements, two textures
      // stay when one of them receives the image, and three when a new element does, as that one
      // had none.
      EXPECT_EQ(live, static_cast<int>(count) - (expected ? 1 : 0));
    });
  }
}

TEST(PasteScreenshot, HostileClipboardImagesCountAsNoImage) {
  struct Case {
    const char* name;
    std::optional<ClipboardImage> image;
  };
  ClipboardImage short_buffer = small_image();
  // Leaves 59 bytes where 5 x 3 x 4 needs 60.
  short_buffer.rgba.pop_back();
  // The overflow rows guard the size arithmetic: 0x10000 x 0x10000 x 4 is 2^34, which is 0 in 32
  // bits and would match the empty buffer.
  const Case cases[] = {
      {"nothing", std::nullopt},
      {"zero width", ClipboardImage{0, 3, {}}},
      {"zero height", ClipboardImage{3, 0, {}}},
      {"short buffer", short_buffer},
      {"empty buffer", ClipboardImage{5, 3, {}}},
      {"over the decoder limit", ClipboardImage{20000, 20000, std::vector<std::uint8_t>(64)}},
      {"size that overflows 32 bits", ClipboardImage{0x10000, 0x10000, {}}},
      {"size that overflows 64 bits", ClipboardImage{0xFFFFFFFFu, 0xFFFFFFFFu, {}}},
      {"one absurd side", ClipboardImage{0xFFFFFFFFu, 1, std::vector<std::uint8_t>(64)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    f.services.image = c.image;
    ComicProject before = f.app.project.clone();
    EXPECT_FALSE(paste_screenshot(f.app));
    EXPECT_TRUE(f.app.undo_stack.empty());
    EXPECT_EQ(f.app.project, before);
    // The direct call fails silently; the message below comes from the key press path.
    EXPECT_FALSE(f.app.status);
    press(f, Key::V, kModCtrl | kModShift);
    EXPECT_EQ(f.app.status->first, "No image found in Windows clipboard");
    EXPECT_TRUE(f.app.undo_stack.empty());
    // Ctrl+V goes on to the text.
    f.services.text = "after the image";
    press(f, Key::V, kModCtrl);
    EXPECT_EQ(elements(f).back().text, "after the image");
    // The bad image is still on the clipboard here, so a count of one shows that neither earlier
    // attempt nor the fall-through left a step behind.
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
  }
}

TEST(PasteScreenshot, CtrlShiftVPastesTheImageEvenWithAnElementCopied) {
  AppFixture f;
  f.app.element_clipboard = elements(f)[0];
  f.services.image = small_image(2, 2);
  press(f, Key::V, kModCtrl | kModShift);
  EXPECT_EQ(f.app.status->first, "Pasted screenshot from clipboard");
  expect_holds(elements(f)[0], *f.services.image);
  EXPECT_EQ(elements(f).size(), 3u);  // not the copied element
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
}

TEST(PasteScreenshot, WithoutAValidPageKeepsTheUndoStepOnly) {
  AppFixture f;
  f.services.image = small_image();
  f.app.current_page = 9;
  ComicProject before = f.app.project.clone();
  // True means that a usable image was found, not that an element changed: page 9 does not exist,
  // so only the undo step is added.
  EXPECT_TRUE(paste_screenshot(f.app));
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_EQ(f.app.project, before);
  EXPECT_FALSE(f.app.dirty);
}

TEST(Paste, ACopiedElementWinsAndLandsOnTheSameSpotEachTime) {
  AppFixture f;
  ComicElement balloon = ComicElement::create(ElementKind::Balloon, {200, 200});
  ComicElement partner = ComicElement::create(ElementKind::Balloon, {400, 200});
  balloon.artwork->nextBalloonId = partner.id;
  balloon.imageStoragePath = "images/x.png";
  elements(f).push_back(balloon);
  elements(f).push_back(partner);
  f.services.image = small_image();
  f.services.text = "text too";
  f.app.select_element(balloon.id);
  press(f, Key::C, kModCtrl);
  ASSERT_TRUE(f.app.element_clipboard);
  // Index 3 is the balloon, behind the fixture's three elements. The local variable keeps the old
  // origin, from which the copies are measured.
  elements(f)[3].frame.origin = {0, 0};  // moving the original after copying changes nothing
  f.app.set_status("before");
  std::set<ElementId> ids;
  for (int k = 0; k < 3; ++k) {
    press(f, Key::V, kModCtrl);
    const ComicElement& copy = elements(f).back();
    // The offset of 24 is taken from the copied element and not from the previous paste, so all
    // three copies coincide and differ by id.
    EXPECT_EQ(copy.frame.origin, (CanvasPoint{balloon.frame.origin.x + 24, balloon.frame.origin.y + 24}));
    EXPECT_FALSE(copy.imageStoragePath);
    EXPECT_EQ(copy.artwork->nextBalloonId, partner.id);  // the link is kept
    EXPECT_EQ(copy.balloonTails, balloon.balloonTails);
    EXPECT_EQ(f.app.selected, copy.id);
    EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{copy.id});
    ids.insert(copy.id);
  }
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_FALSE(ids.contains(balloon.id));
  // Three fixture elements, the two balloons and three copies.
  EXPECT_EQ(elements(f).size(), 8u);
  EXPECT_EQ(f.app.status->first, "before");  // element pastes show no message
  EXPECT_EQ(f.app.undo_stack.size(), 3u);
  EXPECT_EQ(f.app.element_clipboard->id, balloon.id);  // pasting never changes the clipboard
  f.app.undo();
  // Each paste is its own step, so one undo takes away one copy.
  EXPECT_EQ(elements(f).size(), 7u);
}

TEST(Paste, AnElementCopyWithoutAValidPageTriesNothingElse) {
  AppFixture f;
  f.app.element_clipboard = elements(f)[0];
  f.services.text = "text";
  f.app.current_page = 5;
  paste(f.app);
  // The presence of a copied element decides the branch, not its success, so the text is left
  // alone even though nothing could be placed.
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  EXPECT_FALSE(f.app.status);
  EXPECT_FALSE(f.app.dirty);
}

TEST(Paste, TextBecomesAFramelessCaption) {
  AppFixture f;
  f.services.text = " \n\t Hello there\u3000\n";
  // The caption has no fill, so its text lies directly on the page; on this dark background white
  // is expected.
  f.app.project.pages[0].backgroundHex = "#101010";
  ComicProject before = f.app.project.clone();
  paste(f.app);
  const ComicElement& e = elements(f).back();
  EXPECT_EQ(e.kind, ElementKind::Caption);
  EXPECT_EQ(e.text, "Hello there");
  EXPECT_EQ(e.frame.size, (CanvasSize{280, 84}));
  EXPECT_EQ(e.fontSize, 18.0);
  EXPECT_EQ(e.fillHex, "#00000000");
  EXPECT_EQ(e.strokeHex, "#00000000");
  EXPECT_EQ(e.strokeWidth, 0.0);
  EXPECT_EQ(e.artwork->textHex, "#FFFFFF");
  EXPECT_EQ(e.artwork->shape, BalloonShape::Box);
  EXPECT_FALSE(e.artwork->shadow);
  EXPECT_EQ(f.app.selected, e.id);
  EXPECT_EQ(f.app.status->first, "Pasted text onto canvas");
  ASSERT_EQ(f.app.undo_stack.size(), 1u);
  // The snapshot must be taken before the caption is added, or undo would bring it back.
  EXPECT_EQ(f.app.undo_stack.back(), before);
}

TEST(Paste, NothingUsableSaysSoWithoutAnUndoStep) {
  // No text, empty text and text of white space only, including the no-break and em spaces that an
  // ASCII trim would leave.
  for (std::optional<std::string> text : {std::optional<std::string>{}, std::optional<std::string>{""},
                                          std::optional<std::string>{" \n\r\n\t\u00a0\u2003 "}}) {
    AppFixture f;
    f.services.text = text;
    // Only the empty string runs in Chinese, so both wordings are covered.
    f.app.chinese = text && text->empty();
    paste(f.app);
    EXPECT_EQ(f.app.status->first,
              f.app.chinese ? "剪贴板暂无可粘贴内容" : "Nothing to paste (copy text, image, or element first)");
    EXPECT_TRUE(f.app.undo_stack.empty());
  }
}

TEST(Paste, TextOfManyMegabytesGivesACappedValidCaption) {
  AppFixture f;
  std::string huge(8u << 20, 'a');
  huge[1000] = '\xFF';  // invalid bytes are replaced, not kept
  // The character takes three bytes and starts one byte before the cap, so a plain byte cut would
  // split it.
  huge.replace(kMaxPastedTextBytes - 1, 3, "漫");  // a character across the cap is left out whole
  f.services.text = huge;
  paste(f.app);
  const std::string& text = elements(f).back().text;
  EXPECT_LE(text.size(), kMaxPastedTextBytes);
  // A UTF-8 character has at most four bytes, so keeping the last one whole costs at most three.
  EXPECT_GE(text.size(), kMaxPastedTextBytes - 3);
  EXPECT_TRUE(is_valid_utf8(text));
  // One bad byte grows to the three bytes of U+FFFD, so repair lengthens the text and the cap must
  // hold for the repaired result.
  EXPECT_EQ(text.substr(1000, 3), "\xEF\xBF\xBD");
}

TEST(CaptionText, TrimsRepairsAndCutsAtCharacterBoundaries) {
  struct Case {
    std::string in;
    std::size_t limit;
    std::string out;
  };
  // Limits count bytes, not characters. In "ab   cd" a cut at 4 leaves "ab" and two spaces, hence
  // the second trim. The z also ends the hex escapes; a letter from a to f there would be read as
  // part of them.
  const Case cases[] = {
      {"  hi  ", 100, "hi"},
      {"a\x80z", 100, "a\xEF\xBF\xBDz"},
      {"漫画漫画", 7, "漫画"},  // 3 bytes each: the third does not fit in 7
      {"ab   cd", 4, "ab"},    // cut, then trimmed again
      {"\u3000\u3000", 100, ""},
      {"", 100, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(caption_text_from_clipboard(c.in, c.limit), c.out);
  }
}

}  // namespace
}  // namespace vantrel
