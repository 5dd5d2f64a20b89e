/*
 * Runs the per-frame logic without a window: each test fills a FrameInput, calls one step or the
 * whole frame, and reads the WindowCommands or the app's state. Covered are the title, the close
 * guard, the keyboard, the screenshot tour and the preferences read at start. Key events are
 * marked as consumed when used, so the order of the handlers decides which one gets a press. The
 * tour spans many frames, with each requested screenshot handed back as the input of a later
 * frame.
 */
#include <gtest/gtest.h>

#include "app/frame/frame_update.h"
#include "app/frame/keyboard.h"
#include "app/frame/screenshot_tour.h"
#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using test::AppFixture;

// Builds a frame whose only input is these key presses; everything else keeps its default.
FrameInput keys(std::initializer_list<KeyEvent> events) {
  FrameInput in;
  in.keys = events;
  return in;
}

TEST(FrameTitle, SentOnChangeOnlyWithTheDirtyMark) {
  AppFixture f;
  WindowCommands out;
  update_title(f.app, out);
  EXPECT_EQ(out.title, "Vantrel — Test Comic");
  // Fresh commands, because the title sent by the first call is still set in the earlier ones.
  WindowCommands again;
  update_title(f.app, again);
  EXPECT_FALSE(again.title);
  f.app.dirty = true;
  // The dirty mark is part of the title text, so a change of that mark alone is enough to send it
  // again.
  update_title(f.app, again);
  EXPECT_EQ(again.title, "Vantrel — Test Comic *");
}

TEST(FrameCloseGuard, CancelsAnUnsavedCloseAndReplacesTheWaitingAction) {
  AppFixture f;
  FrameInput in;
  in.close_requested = true;
  WindowCommands out;
  guard_close(f.app, in, out);
  EXPECT_FALSE(out.cancel_close);  // nothing unsaved: the window closes
  f.app.dirty = true;
  // A different action is already waiting. The close request takes its place, so the prompt
  // afterwards speaks about the latest request.
  f.app.pending_action = PendingAction::new_project();
  guard_close(f.app, in, out);
  EXPECT_TRUE(out.cancel_close);
  EXPECT_EQ(f.app.pending_action, PendingAction::close());
}

TEST(Keyboard, EscapeDoesOneThingAtATime) {
  AppFixture f;
  f.app.pending_action = PendingAction::close();
  f.app.export_open = true;
  f.app.script_open = true;
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  // Each call builds a new frame with a new key event, as a press already consumed would not act
  // again.
  auto esc = [&] {
    FrameInput in = keys({{Key::Escape, kModNone}});
    run_keyboard_step(f.app, in);
  };
  // One press closes one thing, in the order prompt, export window, selection. The script window
  // is still open at the end, so Escape does not reach it.
  esc();
  EXPECT_FALSE(f.app.pending_action);
  EXPECT_TRUE(f.app.export_open);
  esc();
  EXPECT_FALSE(f.app.export_open);
  EXPECT_TRUE(f.app.selected);
  esc();
  EXPECT_FALSE(f.app.selected);
  EXPECT_TRUE(f.app.script_open);
}

TEST(Keyboard, EscapeWithNothingToDoLetsShortcutsRun) {
  AppFixture f;
  f.app.checkpoint();
  f.app.project.title = "Edited";
  // Both keys arrive in the same frame. Escape finds no prompt, window or selection to close and
  // must not hold back the shortcut that follows.
  FrameInput in = keys({{Key::Escape, kModNone}, {Key::Z, kModCtrl | kModShift}});
  run_keyboard_step(f.app, in);
  EXPECT_EQ(f.app.project.title, "Test Comic");  // Ctrl+Shift+Z undoes too
}

TEST(Keyboard, TextFocusKeepsTheShortcutsAwayAnUnfocusedInlineEditorDoesNot) {
  AppFixture f;
  f.app.checkpoint();
  f.app.inline_edit = f.app.project.pages[0].elements[0].id;
  FrameInput in = keys({{Key::Z, kModCtrl}});
  in.text_focus = true;  // the in-place editor has the keyboard
  run_keyboard_step(f.app, in);
  EXPECT_EQ(f.app.undo_stack.size(), 1u);
  // The same frame input is used again: the first run left the key event unconsumed, so only the
  // focus flag differs. That flag decides, not the inline edit, which is still set.
  in.text_focus = false;  // a click in another panel took it away
  run_keyboard_step(f.app, in);
  EXPECT_TRUE(f.app.undo_stack.empty());
}

TEST(Keyboard, ZoomStepsClampAndPlusWinsOverEquals) {
  // 2.45 + 0.15 would be 2.6 and is held at 2.5; 0.3 - 0.15 would be 0.15 and is held at 0.25.
  EXPECT_FLOAT_EQ(stepped_zoom(2.45f, 0.15f), 2.5f);
  EXPECT_FLOAT_EQ(stepped_zoom(0.3f, -0.15f), 0.25f);
  AppFixture f;
  FrameInput in = keys({{Key::Plus, kModCtrl}, {Key::Equals, kModCtrl}});
  run_keyboard_step(f.app, in);
  // One step from 0.85 gives 1.0. Had both keys been handled, the zoom would be 1.15.
  EXPECT_FLOAT_EQ(f.app.zoom, 0.85f + 0.15f);
  EXPECT_FALSE(in.keys[1].consumed);
}

TEST(Keyboard, PageKeysChangePageAndClearTheSelectionOnlyWhenTheyMove) {
  AppFixture f;
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  FrameInput up = keys({{Key::PageUp, kModNone}});
  // There is no page before the first, so nothing moves and the selection has to survive.
  run_keyboard_step(f.app, up);
  EXPECT_EQ(f.app.current_page, 0u);
  FrameInput down = keys({{Key::PageDown, kModShift}});
  // Escape is not pressed, the selection is kept by PageUp on page 0, then PageDown moves.
  EXPECT_TRUE(f.app.selected);
  run_keyboard_step(f.app, down);
  EXPECT_EQ(f.app.current_page, 1u);
  EXPECT_FALSE(f.app.selected);
}

TEST(Keyboard, EveryArrowPressNudgesByTheStepOfItsOwnModifiers) {
  // Each press carries the Shift held when it was pressed, whatever is held when
  // the frame runs; a frame's presses together make one undo step.
  struct Case {
    const char* name;
    std::vector<KeyEvent> presses;
    double dx, dy;
  };
  // A press moves by 10 with Shift and by 1 without, and up is negative. Down with Shift, without
  // and with again gives 10 + 1 + 10 = 21; the two Left presses give -10 - 1 = -11.
  const Case cases[] = {
      {"two Shift+Right and a Shift+Up", {{Key::Right, kModShift}, {Key::Right, kModShift}, {Key::Up, kModShift}}, 20, -10},
      {"Shift let go between two presses", {{Key::Down, kModShift}, {Key::Down, kModNone}, {Key::Down, kModShift}}, 0, 21},
      {"Ctrl does not change the step", {{Key::Left, kModCtrl | kModShift}, {Key::Left, kModCtrl}}, -11, 0},
      {"Left and Right cancel out", {{Key::Left, kModNone}, {Key::Right, kModNone}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    auto& els = f.app.project.pages[0].elements;
    f.app.select_element(els[1].id);
    FrameInput in;
    in.keys = c.presses;
    run_keyboard_step(f.app, in);
    // The selected test element starts at (10, 10), so the expected offsets are added to that.
    EXPECT_DOUBLE_EQ(els[1].frame.origin.x, 10.0 + c.dx);
    EXPECT_DOUBLE_EQ(els[1].frame.origin.y, 10.0 + c.dy);
    // Presses that cancel out leave the element where it was and must not leave an empty undo
    // step.
    EXPECT_EQ(f.app.undo_stack.size(), c.dx == 0 && c.dy == 0 ? 0u : 1u);
  }
}

TEST(Keyboard, TenShiftDownPressesMoveTenStepsHowEverTheFramesGroupThem) {
  for (std::size_t per_frame : {1u, 3u, 10u}) {
    SCOPED_TRACE(per_frame);
    AppFixture f;
    auto& els = f.app.project.pages[0].elements;
    f.app.select_element(els[1].id);
    for (std::size_t sent = 0; sent < 10;) {
      FrameInput in;
      // Stops at ten presses even when the last frame is not full: with three a frame the groups
      // are 3, 3, 3 and 1.
      for (std::size_t i = 0; i < per_frame && sent < 10; ++i, ++sent) in.keys.push_back({Key::Down, kModShift});
      run_keyboard_step(f.app, in);
    }
    // Ten presses of 10 each move the element from 10 to 110, however they are grouped.
    EXPECT_DOUBLE_EQ(els[1].frame.origin.y, 110.0);
    // Rounds the division up: 1, 3 and 10 presses a frame give 10, 4 and 1 undo steps.
    EXPECT_EQ(f.app.undo_stack.size(), (10 + per_frame - 1) / per_frame);  // one step a frame
  }
}

TEST(Keyboard, ArrowsLeaveALockedElementAlone) {
  AppFixture f;
  auto& els = f.app.project.pages[0].elements;
  f.app.select_element(els[1].id);
  els[1].isLocked = true;
  FrameInput in = keys({{Key::Left, kModNone}});
  run_keyboard_step(f.app, in);
  EXPECT_DOUBLE_EQ(els[1].frame.origin.x, 10.0);
  // The locked element must not cost an undo step either.
  EXPECT_TRUE(f.app.undo_stack.empty());
}

TEST(Keyboard, CtrlCCopiesTheSelectedElementOnly) {
  AppFixture f;
  FrameInput in = keys({{Key::C, kModCtrl}});
  run_keyboard_step(f.app, in);
  // With nothing selected the shortcut stays silent and sets no status.
  EXPECT_FALSE(f.app.status);
  f.app.select_element(f.app.project.pages[0].elements[2].id);
  FrameInput again = keys({{Key::C, kModCtrl}});
  run_keyboard_step(f.app, again);
  ASSERT_TRUE(f.app.element_clipboard);
  EXPECT_EQ(f.app.element_clipboard->id, f.app.project.pages[0].elements[2].id);
  EXPECT_EQ(f.app.status->first, "Copied element");
}

TEST(Tour, StagesTheScenesAndClosesAfterTheSixthShot) {
  auto settings = test::scratch_dir("tour-settings");
  // The stored preferences ask for a dark theme and Chinese and a draft is waiting, yet the tour
  // must start light, in English and without offering the draft, so that its pictures do not
  // depend on the user's settings.
  test::write_file(settings / "prefs.json", R"({"theme":"dark","lang":"zh"})");
  test::write_file(settings / "recovery.vantrel", "draft");
  auto dir = test::scratch_dir("tour-out") / "shots";
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, dir, std::nullopt);
  EXPECT_FALSE(app.palette.dark);
  EXPECT_FALSE(app.chinese);
  EXPECT_FALSE(app.recovery_available);
  EXPECT_EQ(app.project.pages.size(), 2u);
  EXPECT_TRUE(std::filesystem::is_directory(dir));

  bool closed = false;
  std::optional<Screenshot> pending;
  int frames = 0;
  // The limit of 200 frames turns a tour that never finishes into a failed check instead of an
  // endless loop.
  for (; frames < 200 && !closed; ++frames) {
    FrameInput in;
    in.screenshot = std::move(pending);
    // Moving from an optional leaves it holding a value, so without this reset the next frame
    // would be given a screenshot nobody asked for.
    pending.reset();
    WindowCommands out;
    run_frame_logic(app, in, out);
    EXPECT_TRUE(out.repaint_now);
    // Stands in for the window: a shot requested in this frame arrives in the next one. The image
    // is 4 by 2 pixels with four bytes each, 32 bytes in all.
    if (out.take_screenshot) pending = Screenshot{4, 2, std::vector<std::uint8_t>(32, 200)};
    // The counter goes up as each shot is delivered, so 4 means that the fifth scene is on stage.
    if (app.smoke_shot == 4) {
      EXPECT_TRUE(app.export_open);
    }
    closed = out.close;
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(app.smoke_shot, 6u);
  EXPECT_TRUE(app.close_confirmed);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(std::filesystem::exists(dir / tour_shot_name(i))) << i;
  // Besides the six shots, the tour exports the comic itself, one picture for each of its two
  // pages.
  EXPECT_TRUE(std::filesystem::exists(dir / "07_windows_exported_comic-page-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "07_windows_exported_comic-page-2.png"));
  // The files must be unchanged byte for byte, so a tour leaves the user's settings and draft as
  // they were.
  EXPECT_EQ(test::read_file(settings / "prefs.json"), R"({"theme":"dark","lang":"zh"})");
  EXPECT_EQ(test::read_file(settings / "recovery.vantrel"), "draft");
  EXPECT_FALSE(std::filesystem::exists(settings / "recovery-undecided.vantrel"));  // not even moved
}

// A scene is not shot while the interface atlas that brings its characters is on the way: the
// tour's frames wait for it, then count the delay as before.
TEST(Tour, WaitsForTheInterfaceAtlasBeforeAShot) {
  auto settings = test::scratch_dir("tour-atlas-settings");
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, test::scratch_dir("tour-atlas-out") / "shots", std::nullopt);
  // Returns the zero-based index of the frame that asks for a shot, with the atlas reported as on
  // the way for the first atlas_frames frames, or -1 if no request comes within 100.
  auto frames_to_shot = [&](int atlas_frames) {
    for (int frame = 0; frame < 100; ++frame) {
      FrameInput in;
      in.interface_atlas_on_the_way = frame < atlas_frames;
      WindowCommands out;
      run_frame_logic(app, in, out);
      if (out.take_screenshot) return frame;
    }
    return -1;
  };
  const int first = frames_to_shot(0);
  ASSERT_GE(first, 0);
  FrameInput delivered;
  // The first shot has to be delivered before the tour goes on to its next scene and can ask
  // again.
  delivered.screenshot = Screenshot{4, 2, std::vector<std::uint8_t>(32, 200)};
  WindowCommands out;
  run_frame_logic(app, delivered, out);
  EXPECT_EQ(app.smoke_shot, 1u);
  // Frames 0 to 29 wait for the atlas and must not count towards the delay. Had the delay run
  // during the wait, the shot would come earlier.
  EXPECT_EQ(frames_to_shot(30), 30 + kTourDelayFrames);
}

TEST(StartUp, ReadsThemeAndLanguageIgnoringAsciiCase) {
  struct Case {
    const char* prefs;
    bool dark;
    bool chinese;
  };
  // The whole language value has to match: "Zh" selects Chinese, "zh-CN" does not.
  const Case cases[] = {{R"({"theme":"DARK","lang":"Zh"})", true, true},
                        {R"({"theme":"Dark","lang":"zh-CN"})", true, false},
                        // A bad value defaults alone: the theme read beside it stays.
                        {R"({"theme":"dark","show_grid":"x"})", true, false}};
  for (const auto& c : cases) {
    auto settings = test::scratch_dir("startup-prefs");
    test::write_file(settings / "prefs.json", c.prefs);
    test::FakeServices services(settings);
    EditorApp app = EditorApp::create(services, std::nullopt, std::nullopt);
    EXPECT_EQ(app.palette.dark, c.dark) << c.prefs;
    EXPECT_EQ(app.chinese, c.chinese) << c.prefs;
    EXPECT_EQ(app.zoom, 0.85f);
    EXPECT_EQ(app.revision, 1u);
    EXPECT_EQ(app.export_dpi, 300u);
    // The starting script depends on the language, and its length is pinned here, so changing
    // either text means changing its number too.
    EXPECT_EQ(app.script_text.size(), c.chinese ? 414u : 349u);
  }
}

}  // namespace
}  // namespace vantrel
