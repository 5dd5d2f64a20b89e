/*
 * Runs the commands that add, delete, duplicate, lock, restack, align and centre elements, and
 * checks both the resulting page and the undo bookkeeping. Some tests call a command directly,
 * others send a key press through run_keyboard_step to cover the shortcut as well.
 * expect_one_undoable_step wraps an edit and also undoes and redoes it, which clears the
 * selection, so selection checks sit inside its lambda. Two kinds of no-op are told apart: a
 * command that refuses up front leaves the undo stack alone, while one that finds nothing after
 * its snapshot leaves an entry equal to the project.
 */
#include "app/commands/element_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/frame/keyboard.h"
#include "app/support/app_fixture.h"
#include "app/support/undo_check.h"

namespace vantrel {
namespace {

using test::AppFixture;
using test::expect_one_undoable_step;
using test::make_test_element;

// Indexes by current_page without a check, so the page must be valid when this is called. The
// result refers to the live vector: an added element or an undo can invalidate references taken
// from it.
std::vector<ComicElement>& elements(AppFixture& f) { return f.app.project.pages[f.app.current_page].elements; }
// Returns a copy, which stays usable after elements are moved, removed or restored by undo.
ElementId id_at(AppFixture& f, std::size_t i) { return elements(f)[i].id; }

TEST(AddCommands, AppendOnTopSelectedAloneWithOneUndoStep) {
  struct Case {
    const char* name;
    std::function<void(EditorApp&)> run;
    ElementKind kind;
    std::string text;
  };
  const Case cases[] = {
      {"panel", [](EditorApp& a) { add_element(a, ElementKind::Panel); }, ElementKind::Panel, ""},
      {"lettering", [](EditorApp& a) { add_element(a, ElementKind::Lettering); }, ElementKind::Lettering, "BAM!"},
      {"speech",
       [](EditorApp& a) { add_element_with_text(a, BalloonShape::Oval, "HELLO!", "#FFFFFF", TailStyle::Curved); },
       ElementKind::Balloon, "HELLO!"},
      {"caption", [](EditorApp& a) { add_caption(a); }, ElementKind::Caption, "MEANWHILE..."},
      {"plain text", [](EditorApp& a) { add_plain_text(a); }, ElementKind::Caption, "Plain comic text..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    // Two elements are selected beforehand, so that the check for the new element being selected
    // alone has something to disprove.
    f.app.select_element(id_at(f, 0));
    f.app.toggle_multi_select(id_at(f, 1));
    std::size_t count = elements(f).size();
    expect_one_undoable_step(f, [&] {
      c.run(f.app);
      // Guards the back() below. A failed ASSERT leaves just this lambda, not the whole test.
      ASSERT_EQ(elements(f).size(), count + 1);
      const ComicElement& e = elements(f).back();
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.text, c.text);
      EXPECT_EQ(f.app.selected, e.id);
      EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{e.id});
      // Centred on the page (plain text resizes after centring).
      if (c.text != "Plain comic text...") {
        // The middle (306, 396) holds whatever the size of the new element, as the origin is
        // worked out from it.
        EXPECT_DOUBLE_EQ(e.frame.origin.x + e.frame.size.width / 2, 306);
        EXPECT_DOUBLE_EQ(e.frame.origin.y + e.frame.size.height / 2, 396);
      }
    });
  }
}

TEST(AddCommands, ChineseTextsAndTheShelfVariants) {
  AppFixture f;
  f.app.chinese = true;
  f.app.edit_corners = true;
  // Read before the first add, so that the command's own write to modifiedAt shows up.
  UtcTimestamp old_stamp = f.app.project.modifiedAt;
  add_element(f.app, ElementKind::Lettering);
  EXPECT_EQ(elements(f).back().text, "重磅出击！");
  EXPECT_FALSE(f.app.edit_corners);  // add_element alone also ends corner editing and touches the project
  EXPECT_NE(f.app.project.modifiedAt, old_stamp);
  add_caption(f.app);
  // The comparison is exact: the caption ends in the Chinese ellipsis, the plain text further down
  // in three ASCII dots.
  EXPECT_EQ(elements(f).back().text, "与此同时……");
  EXPECT_EQ(elements(f).back().artwork->shape, BalloonShape::Slant);
  EXPECT_EQ(elements(f).back().artwork->gradientEndHex, "#0347AA");
  add_plain_text(f.app);
  EXPECT_EQ(elements(f).back().text, "输入无框纯文本...");
  add_element(f.app, ElementKind::Panel);
  // A panel carries no text, whatever the language.
  EXPECT_EQ(elements(f).back().text, "");
}

TEST(AddCommands, BurstKeepsTheDefaultBalloonsCornerAndGetsItsLook) {
  AppFixture f;
  add_element_with_text(f.app, BalloonShape::Burst, "BAM!", "#FFE064", TailStyle::Lightning);
  const ComicElement& e = elements(f).back();
  // A default balloon made at the page centre serves as reference. The burst shares its top-left
  // corner but has its own 210 x 150 size, so it is placed by the default's corner and not centred
  // anew.
  ComicElement balloon = ComicElement::create(ElementKind::Balloon, {306, 396});
  EXPECT_EQ(e.frame.origin, balloon.frame.origin);
  EXPECT_EQ(e.frame.size, (CanvasSize{210, 150}));
  EXPECT_EQ(e.fillHex, "#FFE064");
  EXPECT_EQ(e.fontName, "Bangers-Regular");
  EXPECT_EQ(e.fontSize, 34.0);
  EXPECT_EQ(e.artwork->shape, BalloonShape::Burst);
  EXPECT_EQ(e.artwork->gradientEndHex, "#FF9F1C");
  EXPECT_EQ(e.artwork->textHex, "#D62828");
  ASSERT_TRUE(e.balloonTails);
  ASSERT_EQ(e.balloonTails->size(), 1u);
  EXPECT_EQ(e.balloonTails->front().tip, (CanvasPoint{0.45, 1.38}));
  EXPECT_EQ(e.balloonTails->front().style, TailStyle::Lightning);

  // This add may reallocate the element list, so the reference e must not be read from here on;
  // balloon is a separate value and stays valid.
  add_element_with_text(f.app, BalloonShape::Thought, "HMMM...", "#FFFFFF", TailStyle::Dots);
  const ComicElement& t = elements(f).back();
  EXPECT_EQ(t.frame.size, balloon.frame.size);
  EXPECT_EQ(t.fontName, "RedHatText");
  EXPECT_EQ(t.artwork->shape, BalloonShape::Thought);
  EXPECT_EQ(t.balloonTails->front().style, TailStyle::Dots);
}

TEST(AddCommands, PlainTextContrastsWithThePaper) {
  struct Case {
    const char* paper;
    const char* ink;
  };
  // For a grey, luma equals the channel value: #9B is 155 and gets white ink, #9C is 156 and gets
  // dark ink, so the two rows pin the threshold from both sides.
  const Case cases[] = {
      {"#FFFDF9", "#1F2328"}, {"#000000", "#FFFFFF"}, {"#9B9B9B", "#FFFFFF"},  // luma 155 counts as dark
      {"#9C9C9C", "#1F2328"}, {"not a colour", "#1F2328"},                      // bad text reads as white
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    AppFixture f;
    f.app.project.pages[0].backgroundHex = c.paper;
    add_plain_text(f.app);
    const ComicElement& e = elements(f).back();
    EXPECT_EQ(e.artwork->textHex, c.ink);
    EXPECT_EQ(e.artwork->shape, BalloonShape::Box);
    EXPECT_FALSE(e.artwork->shadow);
    // All digits are zero, alpha included, so fill and stroke are fully transparent; together with
    // the zero stroke width no frame is drawn around the text.
    EXPECT_EQ(e.fillHex, "#00000000");
    EXPECT_EQ(e.strokeHex, "#00000000");
    EXPECT_EQ(e.strokeWidth, 0.0);
    EXPECT_EQ(e.fontSize, 20.0);
    EXPECT_EQ(e.frame.size, (CanvasSize{240, 56}));
  }
}

// Commands that find nothing after their snapshot keep the undo step, leave the
// project as it was and do not mark it changed.
TEST(ElementCommands, FindingNothingLeavesAnEqualUndoStepUnmarked) {
  // A fresh random id that belongs to no element, so a lookup by id comes back empty.
  const ElementId stranger = Uuid::random_v4();
  struct Case {
    const char* name;
    bool invalid_page;
    std::function<void(EditorApp&)> run;
  };
  // Nothing is found in one of two ways: the page index is out of range, or the id is unknown. The
  // flag picks the first.
  const Case cases[] = {
      {"add panel", true, [](EditorApp& a) { add_element(a, ElementKind::Panel); }},
      {"add balloon", true,
       [](EditorApp& a) { add_element_with_text(a, BalloonShape::Oval, "x", "#FFFFFF", TailStyle::Curved); }},
      {"add caption", true, [](EditorApp& a) { add_caption(a); }},
      {"add text", true, [](EditorApp& a) { add_plain_text(a); }},
      {"duplicate", false, [&](EditorApp& a) { duplicate_element(a, stranger); }},
      {"lock", false, [&](EditorApp& a) { toggle_lock(a, stranger); }},
      {"z-order", false, [&](EditorApp& a) { move_in_z_order(a, stranger, 1); }},
      {"centre", false, [&](EditorApp& a) { center_horizontally(a, stranger); }},
      {"lock all", true, [](EditorApp& a) { set_lock_selected(a, true); }},
      {"duplicate all", true, [](EditorApp& a) { duplicate_selected(a); }},
      {"align", true, [](EditorApp& a) { align_selected(a, kAlignLeft); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    // Two elements are selected because the commands on a selection return before their snapshot
    // when too few are: locking with none, aligning with one. With fewer, the expected undo step
    // would be missing.
    f.app.select_element(id_at(f, 0));
    f.app.toggle_multi_select(id_at(f, 1));
    // Set after the id_at calls above, which index the pages by current_page. 7 lies past the
    // fixture's two pages.
    if (c.invalid_page) f.app.current_page = 7;
    ComicProject before = f.app.project.clone();
    std::uint64_t revision = f.app.revision;
    c.run(f.app);
    ASSERT_EQ(f.app.undo_stack.size(), 1u);
    EXPECT_EQ(f.app.undo_stack.back(), before);
    EXPECT_EQ(f.app.project, before);
    // A clean flag and an unchanged revision show that mark_changed was not reached, although a
    // snapshot had been pushed.
    EXPECT_FALSE(f.app.dirty);
    EXPECT_EQ(f.app.revision, revision);
  }
}

TEST(DeleteCommands, LockedElementsAreRefusedWithoutAnUndoStep) {
  AppFixture f;
  elements(f)[1].isLocked = true;
  ElementId locked = id_at(f, 1);
  f.app.select_element(locked);
  // The lock is tested before the snapshot is taken, so the refusal shows up as a status message
  // and an empty undo stack.
  delete_element(f.app, locked);
  EXPECT_EQ(f.app.status->first, "Element is locked");
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_EQ(elements(f).size(), 3u);

  // Two selected, both locked.
  elements(f)[2].isLocked = true;
  // The first locked element stays selected and this one joins it, so delete_selected finds no
  // element it may remove. Its message differs from the one for a single element.
  f.app.toggle_multi_select(id_at(f, 2));
  f.app.chinese = true;
  delete_selected(f.app);
  EXPECT_EQ(f.app.status->first, "选中元素均已锁定");
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_EQ(elements(f).size(), 3u);
}

TEST(DeleteCommands, UnlockedPrimaryGoesAndNothingStaysSelected) {
  AppFixture f;
  ElementId victim = id_at(f, 1);
  f.app.select_element(victim);
  f.app.edit_corners = true;
  int live = 0;
  // The cached texture is counted in live, which shows whether the delete command itself releases
  // it rather than a later prune.
  f.app.photo_textures[victim] = {victim, 1, 1, std::make_shared<test::CountingTexture>(live), {}};
  expect_one_undoable_step(f, [&] {
    FrameInput in;
    in.keys = {{Key::Delete, kModNone}};
    run_keyboard_step(f.app, in);
    EXPECT_EQ(elements(f).size(), 2u);
    EXPECT_FALSE(f.app.selected);
    EXPECT_TRUE(f.app.selected_ids.empty());
    EXPECT_FALSE(f.app.edit_corners);
    EXPECT_EQ(live, 0);  // the photo texture went with the element
  });
}

TEST(DeleteCommands, ThreeSelectedOneLockedRemovesTwoAndKeepsTheLockedPrimary) {
  AppFixture f;
  elements(f)[0].isLocked = true;
  ElementId locked = id_at(f, 0);
  f.app.select_element(id_at(f, 2));
  f.app.toggle_multi_select(id_at(f, 1));
  f.app.toggle_multi_select(locked);
  f.app.select_element(std::nullopt);  // Backspace works without a primary when several are selected
  // Filled by hand to get a state with three selected ids and no primary.
  f.app.selected_ids = {locked, id_at(f, 1), id_at(f, 2)};
  expect_one_undoable_step(f, [&] {
    FrameInput in;
    in.keys = {{Key::Backspace, kModNone}};
    run_keyboard_step(f.app, in);
    ASSERT_EQ(elements(f).size(), 1u);
    EXPECT_EQ(elements(f)[0].id, locked);
    // No primary was set before the key press; the locked survivor becomes it, so selected and
    // selected_ids agree again.
    EXPECT_EQ(f.app.selected, locked);
    EXPECT_EQ(f.app.selected_ids, std::set<ElementId>{locked});
  });
}

TEST(RemoveSelectedUnlocked, KeepsOrderLocksAndOthers) {
  std::vector<ComicElement> list = {make_test_element(ElementKind::Panel, 0),
                                    make_test_element(ElementKind::Panel, 1, true),
                                    make_test_element(ElementKind::Panel, 2), make_test_element(ElementKind::Panel, 3)};
  // Copied before the call, since removal shifts the list. Of the three ids passed, 0 and 2 are
  // removed and 1 stays because it is locked; 3 stays because it was not named.
  std::vector<ComicElement> expected = {list[1], list[3]};
  remove_selected_unlocked(list, {list[0].id, list[1].id, list[2].id});
  EXPECT_EQ(list, expected);
  remove_selected_unlocked(list, {});
  EXPECT_EQ(list, expected);
}

TEST(DuplicateCommands, CopiesStepByTwentyAndKeepLockBytesTailsAndLinks) {
  AppFixture f;
  ComicElement balloon = ComicElement::create(ElementKind::Balloon, {200, 200});
  ComicElement partner = ComicElement::create(ElementKind::Balloon, {400, 200});
  // The link holds the partner's id, not a pointer, so it stays right when both are copied into
  // the page. The local balloon remains untouched as the reference for the checks below.
  balloon.artwork->nextBalloonId = partner.id;
  balloon.isLocked = true;
  balloon.imageStoragePath = "images/a.png";
  balloon.imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
  elements(f).push_back(balloon);
  elements(f).push_back(partner);
  f.app.select_element(balloon.id);
  expect_one_undoable_step(f, [&] {
    FrameInput in;
    in.keys = {{Key::D, kModCtrl}};
    run_keyboard_step(f.app, in);
  });
  f.app.select_element(elements(f).back().id);  // undo and redo cleared the selection
  duplicate_element(f.app, *f.app.selected);     // each copy is made from the selected copy
  ASSERT_EQ(elements(f).size(), 7u);
  for (int k = 1; k <= 2; ++k) {
    // Three fixture elements, the balloon and its partner fill indices 0 to 4, so the copies sit
    // at 5 and 6. The second was made from the first, so its offset adds up to 40.
    const ComicElement& copy = elements(f)[4 + k];
    EXPECT_NE(copy.id, balloon.id);
    EXPECT_DOUBLE_EQ(copy.frame.origin.x, balloon.frame.origin.x + 20 * k);
    EXPECT_DOUBLE_EQ(copy.frame.origin.y, balloon.frame.origin.y + 20 * k);
    // The stored path is not carried over although the image bytes are shared, so two elements do
    // not claim the same stored file.
    EXPECT_FALSE(copy.imageStoragePath);
    EXPECT_TRUE(copy.isLocked);
    EXPECT_EQ(copy.imageData->identity(), balloon.imageData->identity());  // shared bytes
    EXPECT_EQ(copy.balloonTails, balloon.balloonTails);                   // tail ids kept
    EXPECT_EQ(copy.artwork->nextBalloonId, partner.id);                   // the link is kept
  }
  EXPECT_EQ(f.app.selected, elements(f).back().id);
}

TEST(DuplicateCommands, MultiSelectionCopiesInStackingOrderAndSelectsTheCopies) {
  AppFixture f;
  elements(f)[2].isLocked = true;
  f.app.select_element(id_at(f, 2));
  f.app.toggle_multi_select(id_at(f, 0));  // click order differs from stacking order
  // Kept by value, because appending the copies may reallocate the list. They are in page order, 0
  // then 2, the order in which the copies should be appended at indices 3 and 4.
  std::vector<ComicElement> originals = {elements(f)[0], elements(f)[2]};
  expect_one_undoable_step(f, [&] {
    duplicate_selected(f.app);
    ASSERT_EQ(elements(f).size(), 5u);
    const ComicElement& first = elements(f)[3];
    const ComicElement& second = elements(f)[4];
    EXPECT_DOUBLE_EQ(first.frame.origin.x, originals[0].frame.origin.x + 20);
    EXPECT_DOUBLE_EQ(second.frame.origin.x, originals[1].frame.origin.x + 20);
    EXPECT_TRUE(second.isLocked);
    // The copies replace the originals in the selection, and the last one appended, which is
    // topmost, becomes the primary.
    EXPECT_EQ(f.app.selected_ids, (std::set<ElementId>{first.id, second.id}));
    EXPECT_EQ(f.app.selected, second.id);
  });
}

TEST(LockCommands, ToggleAndSetForTheSelection) {
  AppFixture f;
  // toggle_lock works on the id it is given; nothing is selected at this point.
  expect_one_undoable_step(f, [&] { toggle_lock(f.app, id_at(f, 1)); });
  EXPECT_TRUE(elements(f)[1].isLocked);
  toggle_lock(f.app, id_at(f, 1));
  EXPECT_FALSE(elements(f)[1].isLocked);

  // The toggles above have already left entries, so the test compares depths instead of expecting
  // an empty stack.
  std::size_t depth = f.app.undo_stack.size();
  set_lock_selected(f.app, true);  // nothing selected: no undo step
  EXPECT_EQ(f.app.undo_stack.size(), depth);
  f.app.select_element(id_at(f, 0));
  f.app.toggle_multi_select(id_at(f, 2));
  expect_one_undoable_step(f, [&] { set_lock_selected(f.app, true); });
  // Lock flags are part of the project and come back with the redo, so unlike the selection they
  // can be checked after the helper returns.
  EXPECT_TRUE(elements(f)[0].isLocked);
  EXPECT_FALSE(elements(f)[1].isLocked);
  EXPECT_TRUE(elements(f)[2].isLocked);
}

TEST(ZOrder, MovesWithinTheListAndStopsAtItsEnds) {
  struct Case {
    std::size_t from;
    std::int32_t delta;
    std::vector<std::size_t> order;  // original indices after the move
  };
  // order[k] is the original index of the element now at position k. Bringing 1 to the front takes
  // it out and puts it last, giving 0, 2, 3, 1: the others keep their relative order. A large
  // delta stops at the end, so 2 moved by -1000 lands at position 0.
  const Case cases[] = {
      {0, 1, {1, 0, 2, 3}},
      {3, -1, {0, 1, 3, 2}},
      {1, kBringToFront, {0, 2, 3, 1}},
      {2, kSendToBack, {2, 0, 1, 3}},
      {1, 1000, {0, 2, 3, 1}},
      {2, -1000, {2, 0, 1, 3}},
      {1, INT32_MAX - 1, {0, 2, 3, 1}},  // no 32-bit overflow
      {2, INT32_MIN + 1, {2, 0, 1, 3}},
      {3, 1, {0, 1, 2, 3}},  // already at an end: undo step, no change
      {3, kBringToFront, {0, 1, 2, 3}},
      {0, -1, {0, 1, 2, 3}},
      {0, kSendToBack, {0, 1, 2, 3}},
      {2, 0, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.delta);
    AppFixture f;
    elements(f).push_back(make_test_element(ElementKind::Panel, 30));
    // The ids are noted in their original order before the move, so that each row's indices can be
    // turned back into elements.
    std::vector<ElementId> ids;
    for (const auto& e : elements(f)) ids.push_back(e.id);
    std::uint64_t revision = f.app.revision;
    move_in_z_order(f.app, ids[c.from], c.delta);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
    for (std::size_t k = 0; k < c.order.size(); ++k) EXPECT_EQ(elements(f)[k].id, ids[c.order[k]]);
    // Whether a move took place is read off the expected order. The last five rows still get their
    // undo step but must leave the dirty flag and the revision alone.
    bool moved = c.order != std::vector<std::size_t>{0, 1, 2, 3};
    EXPECT_EQ(f.app.dirty, moved);
    EXPECT_EQ(f.app.revision > revision, moved);
  }
}

TEST(ZOrder, BracketShortcutsMoveTheSelection) {
  AppFixture f;
  ElementId id = id_at(f, 0);
  f.app.select_element(id);
  // One input is reused with its keys replaced. The first press moves the element from 0 to 1, the
  // second back to 0; each adds an undo step although the final order equals the first.
  FrameInput in;
  in.keys = {{Key::RightBracket, kModCtrl}};
  run_keyboard_step(f.app, in);
  EXPECT_EQ(id_at(f, 1), id);
  in.keys = {{Key::LeftBracket, kModCtrl}};
  run_keyboard_step(f.app, in);
  EXPECT_EQ(id_at(f, 0), id);
  EXPECT_EQ(f.app.undo_stack.size(), 2u);
}

TEST(Align, ModesUseBoundsOfAllSelectedButMoveOnlyUnlocked) {
  // Locked a at (10, 20) 100 x 50; unlocked b at (200, 100) 40 x 30. Bounds x 10..240, y 20..130.
  struct Case {
    std::uint8_t mode;
    CanvasPoint b;
  };
  // Centre X puts b's middle at (10 + 240) / 2 = 125, so its x is 125 - 20 = 105; centre Y gives
  // 75 - 15 = 60. Right gives 240 - 40 = 200 and bottom 130 - 30 = 100, where b already is.
  const Case cases[] = {
      {kAlignLeft, {10, 100}},  {kAlignCentreX, {105, 100}}, {kAlignRight, {200, 100}},
      {kAlignTop, {200, 20}},   {kAlignCentreY, {200, 60}},  {kAlignBottom, {200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    AppFixture f;
    ComicElement& a = elements(f)[0];
    a.frame = {{10, 20}, {100, 50}};
    a.isLocked = true;
    ComicElement& b = elements(f)[1];
    b.frame = {{200, 100}, {40, 30}};
    f.app.select_element(a.id);
    f.app.toggle_multi_select(b.id);
    align_selected(f.app, c.mode);
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
    EXPECT_EQ(elements(f)[0].frame.origin, (CanvasPoint{10, 20}));
    EXPECT_EQ(elements(f)[1].frame.origin, c.b);
    // This holds for right and bottom too, where b does not move: aligning marks the project
    // changed even if the coordinates come out the same.
    EXPECT_TRUE(f.app.dirty);
  }
}

TEST(Align, NeedsTwoSelectedAndSkipsCoordinatesThatAreNotNumbers) {
  AppFixture f;
  f.app.select_element(id_at(f, 0));
  // With one element selected the command returns before its snapshot.
  align_selected(f.app, kAlignLeft);
  EXPECT_TRUE(f.app.undo_stack.empty());

  // The element without a usable x is left out of the bounds, which then start at 50: element 1
  // keeps its place and element 2 moves from 70 to 50. Had the bad value entered the bounds, it
  // could have spread to the others.
  elements(f)[0].frame.origin.x = std::nan("");
  elements(f)[1].frame.origin.x = 50;
  elements(f)[2].frame.origin.x = 70;
  f.app.selected_ids = {id_at(f, 0), id_at(f, 1), id_at(f, 2)};
  align_selected(f.app, kAlignLeft);
  EXPECT_EQ(elements(f)[1].frame.origin.x, 50);
  EXPECT_EQ(elements(f)[2].frame.origin.x, 50);

  // Selected ids from another page: bounds stay empty, nothing is marked.
  AppFixture g;
  // Two ids are enough to pass the count check, so a snapshot is taken; page 0 is current and
  // holds neither of them.
  g.app.selected_ids = {g.app.project.pages[1].elements[0].id, g.app.project.pages[1].elements[1].id};
  align_selected(g.app, kAlignRight);
  EXPECT_EQ(g.app.undo_stack.size(), 1u);
  EXPECT_FALSE(g.app.dirty);
}

TEST(Centre, PutsTheElementInTheMiddleUnlessLocked) {
  AppFixture f;
  // A width of 200 makes the expected x easy to follow: the page middle 306 less half the width,
  // 100, is 206.
  elements(f)[1].frame.size.width = 200;
  f.app.select_element(id_at(f, 1));
  expect_one_undoable_step(f, [&] {
    FrameInput in;
    in.keys = {{Key::C, kModCtrl | kModShift}};
    run_keyboard_step(f.app, in);
  });
  EXPECT_EQ(elements(f)[1].frame.origin.x, 206);
  EXPECT_FALSE(f.app.element_clipboard);  // Ctrl+Shift+C is not also a copy

  elements(f)[0].isLocked = true;
  center_horizontally(f.app, id_at(f, 0));
  EXPECT_EQ(elements(f)[0].frame.origin.x, 0);
  // A locked element is turned down after the snapshot, unlike in the delete commands, so the
  // newest undo entry equals the unchanged project.
  EXPECT_EQ(f.app.undo_stack.back(), f.app.project);
}

}  // namespace
}  // namespace vantrel
