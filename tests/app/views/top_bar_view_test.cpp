/*
 * Checks the top bar in two halves. The first builds a `TopBarView` from an editor's state, the
 * language and the narrow flag, and compares its labels, order, sizes and enabled or checked
 * states. The second sends actions through `run_top_bar_action` and reads the effect back from the
 * editor, from the preferences file and from the fake services, which record file dialogs and
 * answer them from a queue. A view shows the state at the time it was built, so a test that
 * changes the editor builds a new one before looking again.
 */
#include "app/views/top_bar_view.h"

#include <gtest/gtest.h>

#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

// Walks the four groups and returns the first item with this action, or null when the bar has
// none, as with Recent when there are no recent files. The pointer leads into the view's own
// vectors, so it is good only while that view lives; a temporary view lasts to the end of the full
// expression.
const BarItem* find_item(const TopBarView& v, TopBarAction action) {
  for (const auto* group : {&v.file, &v.history, &v.windows, &v.right})
    for (const BarItem& item : *group)
      if (item.action == action) return &item;
  return nullptr;
}

// Reduces a group to its actions, so that one comparison checks content and order together.
std::vector<TopBarAction> actions_of(const std::vector<BarItem>& items) {
  std::vector<TopBarAction> out;
  for (const BarItem& item : items) out.push_back(item.action);
  return out;
}

struct LabelCase {
  TopBarAction action;
  const char* en;
  const char* zh;
  const char* tooltip_en;
  const char* tooltip_zh;
};

TEST(TopBarView, EveryControlHasItsLabelAndTooltipInBothLanguages) {
  // Expected texts for a wide bar in the light theme. The language and theme buttons name what a
  // click would switch to, so the English bar reads 中文 and the light bar reads Dark.
  const LabelCase cases[] = {
      {TopBarAction::New, "New", "新建", "New Project", "新建漫画项目"},
      {TopBarAction::Open, "Open", "打开", "Ctrl+O", "Ctrl+O"},
      {TopBarAction::Recent, "Recent", "最近", "", ""},
      {TopBarAction::Save, "Save", "保存", "Ctrl+S", "Ctrl+S"},
      {TopBarAction::Undo, "↩", "↩", "Undo (Ctrl+Z)", "撤销 (Ctrl+Z)"},
      {TopBarAction::Redo, "↪", "↪", "Redo (Ctrl+Y)", "重做 (Ctrl+Y)"},
      {TopBarAction::Templates, "Templates (84)", "模板库 (84)", "", ""},
      {TopBarAction::Assets, "Assets (55+)", "素材库 (55+)", "", ""},
      {TopBarAction::Script, "Script", "剧本", "Turn plain script text into multi-page comic layouts",
       "用纯文本剧本自动排版生成漫画页、对白与音效字"},
      {TopBarAction::Export, "Export", "导出", "", ""},
      {TopBarAction::Language, "中文", "EN", "", ""},
      {TopBarAction::Theme, "Dark", "深色", "", ""},
      {TopBarAction::Guides, "Guides", "参考线", "", ""},
      {TopBarAction::Grid, "Grid", "网格", "", ""},
      {TopBarAction::Shelf, "Shelf", "组件栏", "", ""},
      {TopBarAction::Fit, "Fit", "自适应", "", ""},
  };
  test::AppFixture f;
  // Without a recent file the bar has no Recent item, and the lookup for that case would return
  // null.
  f.app.prefs.recent_files = {"/tmp/a.vantrel"};
  const TopBarView en = top_bar_view(f.app, false, false), zh = top_bar_view(f.app, true, false);
  for (const LabelCase& c : cases) {
    const BarItem* e = find_item(en, c.action);
    const BarItem* z = find_item(zh, c.action);
    // Stops the test here, since the lines below dereference both pointers.
    ASSERT_TRUE(e && z) << c.en;
    EXPECT_EQ(e->label, c.en);
    EXPECT_EQ(z->label, c.zh);
    EXPECT_EQ(e->tooltip, c.tooltip_en) << c.en;
    EXPECT_EQ(z->tooltip, c.tooltip_zh) << c.en;
  }
  EXPECT_EQ(en.recent_heading, "Recent Projects");
  EXPECT_EQ(zh.recent_heading, "最近打开");
}

TEST(TopBarView, GroupsComeInTheBarsOrder) {
  using A = TopBarAction;
  test::AppFixture f;
  const TopBarView v = top_bar_view(f.app, false, false);
  // No recent files: no Recent button at all.
  EXPECT_EQ(actions_of(v.file), (std::vector<A>{A::New, A::Open, A::Save}));
  EXPECT_EQ(actions_of(v.history), (std::vector<A>{A::Undo, A::Redo}));
  EXPECT_EQ(actions_of(v.windows), (std::vector<A>{A::Templates, A::Assets, A::Script}));
  // From the right edge leftwards.
  EXPECT_EQ(actions_of(v.right),
            (std::vector<A>{A::Export, A::Language, A::Theme, A::Guides, A::Grid, A::Shelf, A::Fit}));
  EXPECT_EQ(v.right.front().control, BarControl::AccentButton);
  // One recent file is enough to put Recent between Open and Save.
  f.app.prefs.recent_files = {"/tmp/a.vantrel"};
  EXPECT_EQ(actions_of(top_bar_view(f.app, false, false).file), (std::vector<A>{A::New, A::Open, A::Recent, A::Save}));
}

TEST(TopBarView, NarrowModeShortensTwoLabelsAndTightensTheRow) {
  test::AppFixture f;
  struct Case {
    bool narrow, zh;
    const char* templates;
    const char* assets;
    float spacing, mark, title;
  };
  // Narrow mode drops the counts in English and also shortens the words themselves in Chinese. The
  // sizes depend on the narrow flag alone: spacing goes from 7 to 5 and the title from 124 to 92
  // in both languages.
  const Case cases[] = {
      {false, false, "Templates (84)", "Assets (55+)", 7.0f, 16.0f, 124.0f},
      {true, false, "Templates", "Assets", 5.0f, 14.5f, 92.0f},
      {false, true, "模板库 (84)", "素材库 (55+)", 7.0f, 16.0f, 124.0f},
      {true, true, "模板", "素材", 5.0f, 14.5f, 92.0f},
  };
  for (const Case& c : cases) {
    const TopBarView v = top_bar_view(f.app, c.zh, c.narrow);
    EXPECT_EQ(find_item(v, TopBarAction::Templates)->label, c.templates);
    EXPECT_EQ(find_item(v, TopBarAction::Assets)->label, c.assets);
    // Script has no shorter form, so narrow mode must leave it unchanged.
    EXPECT_EQ(find_item(v, TopBarAction::Script)->label, c.zh ? "剧本" : "Script");
    EXPECT_FLOAT_EQ(v.spacing, c.spacing);
    EXPECT_FLOAT_EQ(v.mark_points, c.mark);
    EXPECT_FLOAT_EQ(v.title_width, c.title);
  }
}

TEST(TopBarView, SwitchesShowTheirStateAndTheOtherChoice) {
  test::AppFixture f;
  f.app.show_guides = false;
  f.app.show_grid = true;
  f.app.show_shelf = false;
  f.app.set_theme(true);
  TopBarView v = top_bar_view(f.app, false, false);
  EXPECT_FALSE(find_item(v, TopBarAction::Guides)->checked);
  EXPECT_TRUE(find_item(v, TopBarAction::Grid)->checked);
  EXPECT_FALSE(find_item(v, TopBarAction::Shelf)->checked);
  EXPECT_EQ(find_item(v, TopBarAction::Theme)->label, "Light");
  EXPECT_EQ(find_item(top_bar_view(f.app, true, false), TopBarAction::Theme)->label, "浅色");
}

TEST(TopBarView, UndoAndRedoAreEnabledByTheirStacks) {
  test::AppFixture f;
  TopBarView v = top_bar_view(f.app, false, false);
  EXPECT_FALSE(find_item(v, TopBarAction::Undo)->enabled);
  EXPECT_FALSE(find_item(v, TopBarAction::Redo)->enabled);
  // The history group is left out because both of its items are disabled at this point.
  for (const auto* group : {&v.file, &v.windows, &v.right})
    for (const BarItem& item : *group) EXPECT_TRUE(item.enabled) << item.label;

  // A disabled control ignores the click.
  const ComicProject before = f.app.project;
  run_top_bar_action(f.app, TopBarAction::Undo);
  EXPECT_EQ(f.app.project, before);

  // The checkpoint is taken before the edit, so it holds the old title. Undo brings that back and
  // fills the redo stack, and redo then returns the edited title.
  f.app.checkpoint();
  f.app.project.title = "Changed";
  v = top_bar_view(f.app, false, false);
  EXPECT_TRUE(find_item(v, TopBarAction::Undo)->enabled);
  EXPECT_FALSE(find_item(v, TopBarAction::Redo)->enabled);
  run_top_bar_action(f.app, TopBarAction::Undo);
  EXPECT_EQ(f.app.project.title, "Test Comic");
  v = top_bar_view(f.app, false, false);
  EXPECT_TRUE(find_item(v, TopBarAction::Redo)->enabled);
  run_top_bar_action(f.app, TopBarAction::Redo);
  EXPECT_EQ(f.app.project.title, "Changed");
}

TEST(TopBarActions, TheThreeWindowButtonsOpenOneWindowAndLeaveExportAlone) {
  struct Case {
    TopBarAction action;
    bool templates, assets, script;
  };
  const Case cases[] = {
      {TopBarAction::Templates, true, false, false},
      {TopBarAction::Assets, false, true, false},
      {TopBarAction::Script, false, false, true},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    // All three start open, so each case shows both that its own window stays open and that the
    // other two are closed.
    f.app.templates_open = f.app.assets_open = f.app.script_open = true;
    f.app.export_open = true;
    run_top_bar_action(f.app, c.action);
    EXPECT_EQ(f.app.templates_open, c.templates);
    EXPECT_EQ(f.app.assets_open, c.assets);
    EXPECT_EQ(f.app.script_open, c.script);
    EXPECT_TRUE(f.app.export_open);
    EXPECT_FALSE(f.app.whats_new_open);
  }
}

TEST(TopBarActions, ExportAndFitSetTheirFlags) {
  test::AppFixture f;
  f.app.fit_requested = false;
  run_top_bar_action(f.app, TopBarAction::Export);
  EXPECT_TRUE(f.app.export_open);
  run_top_bar_action(f.app, TopBarAction::Fit);
  EXPECT_TRUE(f.app.fit_requested);
}

TEST(TopBarActions, LanguageAndThemeAreSavedAtOnce) {
  test::AppFixture f;
  // A copy, kept to compare with the palette after switching to dark and back.
  const ThemePalette light = f.app.palette;
  run_top_bar_action(f.app, TopBarAction::Language);
  EXPECT_TRUE(f.app.chinese);
  // Loading the preferences afresh reads what was written to disk, so this proves the action saved
  // them itself and did not only change the editor.
  EXPECT_EQ(AppPrefs::load(f.settings).lang, "zh");
  run_top_bar_action(f.app, TopBarAction::Theme);
  EXPECT_TRUE(f.app.palette.dark);
  EXPECT_EQ(f.app.palette, ThemePalette::for_theme(true));
  EXPECT_TRUE(f.app.visuals_dirty);
  EXPECT_EQ(AppPrefs::load(f.settings).theme, "dark");
  run_top_bar_action(f.app, TopBarAction::Theme);
  EXPECT_EQ(f.app.palette, light);  // rebuilt from its table, exactly
  EXPECT_EQ(AppPrefs::load(f.settings).theme, "light");
  run_top_bar_action(f.app, TopBarAction::Language);
  EXPECT_FALSE(f.app.chinese);
  EXPECT_EQ(AppPrefs::load(f.settings).lang, "en");
}

TEST(TopBarActions, ViewSwitchesAreMirroredInThePreferencesFile) {
  // Pointers to members let one loop body check three switches, each in the editor, in its loaded
  // preferences and in the file.
  struct Case {
    TopBarAction action;
    bool EditorApp::*field;
    bool AppPrefs::*pref;
  };
  const Case cases[] = {
      {TopBarAction::Guides, &EditorApp::show_guides, &AppPrefs::show_guides},
      {TopBarAction::Grid, &EditorApp::show_grid, &AppPrefs::show_grid},
      {TopBarAction::Shelf, &EditorApp::show_shelf, &AppPrefs::show_shelf},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    // Compared with the earlier value, so the test holds whatever the defaults are.
    const bool before = f.app.*c.field;
    run_top_bar_action(f.app, c.action);
    EXPECT_EQ(f.app.*c.field, !before);
    EXPECT_EQ(f.app.prefs.*c.pref, !before);
    EXPECT_EQ(AppPrefs::load(f.settings).*c.pref, !before);
  }
}

TEST(TopBarActions, NewWithUnsavedChangesWaitsForThePrompt) {
  test::AppFixture f;
  f.app.dirty = true;
  const ComicProject before = f.app.project;
  run_top_bar_action(f.app, TopBarAction::New);
  // The request is parked until the user answers, and the open project is untouched.
  EXPECT_EQ(f.app.pending_action, PendingAction::new_project());
  EXPECT_EQ(f.app.project, before);
}

TEST(TopBarActions, TheTitleFieldMarksChangesWithoutAnUndoStep) {
  test::AppFixture f;
  // The title belongs to the project and not to a page, so editing it must leave the page
  // revisions as they were.
  const auto revisions = f.app.page_revisions;
  edit_project_title(f.app, "Night Shift");
  EXPECT_EQ(f.app.project.title, "Night Shift");
  EXPECT_TRUE(f.app.dirty);
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_EQ(f.app.page_revisions, revisions);
}

TEST(RecentFiles, LabelIsTheFinalComponentOrAStandIn) {
  EXPECT_EQ(recent_file_label("/home/a/Night Shift.vantrel"), "Night Shift.vantrel");
  // A path with no final component, and one whose name is not valid UTF-8, fall back to a fixed
  // name; valid non-Latin names are kept.
  EXPECT_EQ(recent_file_label("/"), "Comic.vantrel");
  EXPECT_EQ(recent_file_label(""), "Comic.vantrel");
  EXPECT_EQ(recent_file_label(std::string("/tmp/bad\xff.vantrel")), "Comic.vantrel");
  EXPECT_EQ(recent_file_label("/tmp/漫画.vantrel"), "漫画.vantrel");
}

TEST(RecentFiles, APickWithUnsavedChangesReplacesTheWaitingAction) {
  test::AppFixture f;
  f.app.dirty = true;
  f.app.pending_action = PendingAction::open_path("/tmp/old.vantrel");
  // Only one action can wait, so the later pick takes the place of the earlier one.
  open_recent_file(f.app, "/tmp/new.vantrel");
  EXPECT_EQ(f.app.pending_action, PendingAction::open_path("/tmp/new.vantrel"));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using DialogKind = test::FakeServices::DialogCall::Kind;

TEST(TopBarActions, FileButtonsCallTheProjectCommands) {
  {
    test::AppFixture f;  // New without unsaved changes replaces the project at once
    run_top_bar_action(f.app, TopBarAction::New);
    EXPECT_EQ(f.app.project.title, "Untitled Comic");
    EXPECT_FALSE(f.app.pending_action);
  }
  {
    test::AppFixture f;  // Open asks for a file (cancelled here)
    run_top_bar_action(f.app, TopBarAction::Open);
    ASSERT_EQ(f.services.dialog_calls.size(), 1u);
    EXPECT_EQ(f.services.dialog_calls[0].kind, DialogKind::Open);
    EXPECT_EQ(f.app.project.title, "Test Comic");
  }
  {
    test::AppFixture f;  // Open with unsaved changes waits for the prompt instead
    f.app.dirty = true;
    run_top_bar_action(f.app, TopBarAction::Open);
    EXPECT_TRUE(f.services.dialog_calls.empty());
    EXPECT_EQ(f.app.pending_action, PendingAction::open_dialog());
  }
  {
    test::AppFixture f;  // Save without a path is a plain save that asks where
    f.app.dirty = true;
    const auto target = test::scratch_dir("top-bar-save") / "saved.vantrel";
    // The queued path is what the fake save dialog hands back, standing for the user's choice.
    f.services.save_answers.push_back(target);
    run_top_bar_action(f.app, TopBarAction::Save);
    ASSERT_EQ(f.services.dialog_calls.size(), 1u);
    EXPECT_EQ(f.services.dialog_calls[0].kind, DialogKind::Save);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(f.app.dirty);
    // With a path, the next plain save asks nothing.
    f.app.dirty = true;
    run_top_bar_action(f.app, TopBarAction::Save);
    // Still one call in total: the first save gave the project its path.
    EXPECT_EQ(f.services.dialog_calls.size(), 1u);
    EXPECT_FALSE(f.app.dirty);
  }
}

TEST(RecentFiles, APickWithoutUnsavedChangesOpensThePath) {
  test::AppFixture f;
  open_recent_file(f.app, "/nonexistent/gone.vantrel");
  // A recent path that no longer opens is passed on; the open reports it.
  ASSERT_TRUE(f.app.status);
  // `rfind` with position 0 can only match at the start, so this tests the prefix and leaves the
  // reason after it open.
  EXPECT_EQ(f.app.status->first.rfind("Open failed: ", 0), 0u) << f.app.status->first;
  EXPECT_FALSE(f.app.pending_action);
}

}  // namespace
}  // namespace vantrel
