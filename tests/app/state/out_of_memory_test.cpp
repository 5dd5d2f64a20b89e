// Running out of memory on the interface thread: every command reports it and leaves the document,
// its unsaved mark and its undo history as they were; the program goes on.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/commands/element_commands.h"
#include "app/commands/photo_commands.h"
#include "app/commands/project_commands.h"
#include "app/frame/out_of_memory_guard.h"
#include "app/support/app_fixture.h"
#include "app/support/headless_inspector.h"
#include "app/ui/main_window.h"
#include "export/png_encoder.h"
#include "model/document_json.h"
#include "support/failing_allocations.h"

namespace vantrel {
namespace {

using test::AppFixture;
using test::FailingAllocations;

// What must survive a command that ran out of memory.
struct DocumentState {
  std::string project_json;
  std::vector<std::string> undo_titles, redo_titles;
  bool dirty = false;
  std::optional<std::filesystem::path> project_path;
  std::size_t current_page = 0;

  static DocumentState of(const EditorApp& app) {
    DocumentState s{write_document_json(app.project), {}, {}, app.dirty, app.project_path, app.current_page};
    for (const auto& p : app.undo_stack) s.undo_titles.push_back(p.title);
    for (const auto& p : app.redo_stack) s.redo_titles.push_back(p.title);
    return s;
  }
  bool operator==(const DocumentState&) const = default;
};

// A full history (fifty undo steps, so a push drops the oldest) and a redo step waiting.
void fill_history(EditorApp& app) {
  for (int i = 0; i < 50; ++i) {
    ComicProject step = app.project.clone();
    step.title = "step " + std::to_string(i);
    app.push_undo(std::move(step));
  }
  app.undo();
  app.mark_changed();
  app.open_command.reset();
  app.status.reset();
}

std::string status_of(const EditorApp& app) { return app.status ? app.status->first : std::string(); }

// Each command, failed at every allocation it makes in turn: each failure is reported and leaves
// the document as it was; every other run did the command.
TEST(OutOfMemory, EveryCommandIsTakenBackWholeAtEveryFailedAllocation) {
  const std::pair<const char*, std::function<void(EditorApp&)>> commands[] = {
      {"add element", [](EditorApp& app) { add_element(app, ElementKind::Balloon); }},
      {"duplicate", [](EditorApp& app) { duplicate_element(app, app.project.pages[0].elements[1].id); }},
      {"delete selected", [](EditorApp& app) { delete_selected(app); }},
      {"undo", [](EditorApp& app) { app.undo(); }},
      {"redo", [](EditorApp& app) { app.redo(); }},
      {"new project", [](EditorApp& app) { new_project(app); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    AppFixture f;
    fill_history(f.app);
    f.app.select_element(f.app.project.pages[0].elements[0].id);
    const EditorApp start = f.app;
    const DocumentState before = DocumentState::of(f.app);
    std::size_t failed_runs = 0;
    test::sweep_allocation_failures(
        [&] { f.app = start; },
        [&] {
          if (!run_guarded(f.app, [&] { command(f.app); })) ++failed_runs;
        },
        [&](bool failed) {
          if (!failed) return;
          if (status_of(f.app) == "Out of memory") {
            EXPECT_EQ(DocumentState::of(f.app), before);
          } else {
            // A failure absorbed on the way (a cache, a status text) leaves the command done.
            EXPECT_NE(DocumentState::of(f.app), before);
          }
        });
    EXPECT_GT(failed_runs, 0u);
    // The program goes on: the same command afterwards simply works.
    f.app = start;
    EXPECT_TRUE(run_guarded(f.app, [&] { command(f.app); }));
    EXPECT_NE(DocumentState::of(f.app), before);
  }
}

TEST(OutOfMemory, ASaveThatCannotAllocateSaysSoAndKeepsTheUnsavedMark) {
  AppFixture f;
  const auto file = f.settings / "comic.vantrel";
  ASSERT_TRUE(bridge::save_project_file(f.app.project, file));
  f.app.project_path = file;
  f.app.checkpoint();
  f.app.project.title = "Nudged";
  f.app.mark_changed();
  const std::string on_disk = test::read_file(file);
  const DocumentState before = DocumentState::of(f.app);
  std::size_t failed_saves = 0;
  test::sweep_allocation_failures(
      [&] {
        f.app.dirty = true;
        test::write_file(file, on_disk);
        // A run that saved leaves the record of the file it wrote, which a save copies photos
        // from; each run starts without one, so each makes the same allocations.
        f.app.saved_archives = std::make_shared<SavedArchives>();
      },
      [&] {
        if (!save_current_project(f.app, false)) ++failed_saves;
      },
      [&](bool) {
        if (!f.app.dirty) return;  // this run saved: a failure on the way was absorbed
        EXPECT_EQ(status_of(f.app), "Save failed: Out of memory");
        EXPECT_EQ(DocumentState::of(f.app), before);
        EXPECT_TRUE(test::read_file(file) == on_disk);  // the old file, untouched
      });
  EXPECT_GT(failed_saves, 5u);
  EXPECT_FALSE(f.app.dirty);
  EXPECT_EQ(bridge::open_project_file(file)->project.title, "Nudged");
}

TEST(OutOfMemory, AnOpenThatCannotAllocateSaysSoAndKeepsTheDocument) {
  AppFixture f;
  const auto file = f.settings / "other.vantrel";
  ComicProject other = test::make_test_project(3, 2);
  other.title = "Other";
  ASSERT_TRUE(bridge::save_project_file(other, file));
  fill_history(f.app);
  const EditorApp start = f.app;
  const DocumentState before = DocumentState::of(f.app);
  std::size_t failed_opens = 0;
  test::sweep_allocation_failures([&] { f.app = start; }, [&] { open_project_path(f.app, file); },
      [&](bool) {
        if (f.app.project.title == "Other") return;  // opened
        ++failed_opens;
        EXPECT_EQ(status_of(f.app), "Open failed: Out of memory");
        EXPECT_EQ(DocumentState::of(f.app), before);
      });
  EXPECT_GT(failed_opens, 5u);
}

TEST(OutOfMemory, APhotoThatCannotBeDecodedForWantOfMemoryIsReportedAsSuch) {
  AppFixture f;
  const auto file = f.settings / "big.png";
  const std::vector<std::uint8_t> rgba(800 * 800 * 4, 128);
  const auto png = encode_png_rgba(rgba, 800, 800).value();  // small file, 2.4 MiB decoded
  test::write_file(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  const DocumentState before = DocumentState::of(f.app);
  const ElementId panel = f.app.project.pages[0].elements[0].id;
  {
    FailingAllocations failing = FailingAllocations::of_at_least(1u << 20);
    f.services.open_answers.push_back(file);
    import_photo_into_panel(f.app, panel);
    f.services.open_files_answer = {file};
    import_photos_into_panels(f.app, {file}, std::nullopt);
    EXPECT_GT(failing.failures(), 1u);
  }
  EXPECT_EQ(status_of(f.app), "Failed to read image: Out of memory");
  EXPECT_EQ(DocumentState::of(f.app), before);
  // With memory to spare, the same file imports.
  f.services.open_answers.push_back(file);
  import_photo_into_panel(f.app, panel);
  EXPECT_EQ(status_of(f.app), "Photo imported");
}

TEST(OutOfMemory, AFrameCutShortAnywhereStillRendersAndChangesNothing) {
  ui::HeadlessInspector headless;  // an ImGui context without a window
  AppFixture f;
  f.app.select_element(f.app.project.pages[0].elements[0].id);
  f.app.recovery_available = true;  // the banner too
  ui::MainWindowLayout layout;
  auto frame = [&] {
    ImGui::NewFrame();
    ui::draw_main_window(f.app, false, layout, 1.0f);
    ImGui::Render();
  };
  frame();
  const DocumentState before = DocumentState::of(f.app);
  std::size_t cut_short = 0;
  test::sweep_allocation_failures(
      [&] { f.app.status.reset(); },
      [&] {
        ImGui::NewFrame();
        ui::draw_main_window(f.app, false, layout, 1.0f);
        if (status_of(f.app) == "Out of memory") ++cut_short;
      },
      [&](bool) {
        ImGui::Render();
        EXPECT_EQ(DocumentState::of(f.app), before);
        frame();  // the next frame is whole again
      },
      3000);
  EXPECT_GT(cut_short, 10u);
}

}  // namespace
}  // namespace vantrel
