#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/commands/project_commands.h"
#include "app/state/editor_app.h"
#include "model/document_json.h"
#include "app/support/fake_services.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(StartUp, AStartFileOpensIsRecordedAndTheDraftIsSetAsideAndOffered) {
  auto settings = test::scratch_dir("start-file-settings");
  auto dir = test::scratch_dir("start-file");
  ComicProject project = bridge::sample_project();
  project.title = "From Disk";
  ASSERT_TRUE(bridge::save_project_file(project, dir / "comic.vantrel").ok());
  test::write_file(settings / "recovery.vantrel", "draft");
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, std::nullopt, dir / "comic.vantrel");
  EXPECT_EQ(app.project.title, "From Disk");
  EXPECT_EQ(app.project_path, dir / "comic.vantrel");
  ASSERT_TRUE(app.status);
  EXPECT_EQ(app.status->first, "Opened project");
  EXPECT_EQ(app.prefs.recent_files.front(), dir / "comic.vantrel");
  EXPECT_EQ(AppPrefs::load(settings).recent_files, app.prefs.recent_files);
  // The draft is offered also with a start file, moved out of this session's autosave's way.
  EXPECT_TRUE(app.recovery_available);
  EXPECT_EQ(app.draft_offer.file, settings / "recovery-undecided.vantrel");
  EXPECT_EQ(test::read_file(settings / "recovery-undecided.vantrel"), "draft");
  EXPECT_FALSE(std::filesystem::exists(settings / "recovery.vantrel"));
}

TEST(StartUp, ARelativeStartPathIsRecordedInFull) {
  auto settings = test::scratch_dir("start-relative-settings");
  auto dir = std::filesystem::absolute(test::scratch_dir("start-relative"));
  ASSERT_TRUE(bridge::save_project_file(bridge::sample_project(), dir / "comic.vantrel").ok());
  test::FakeServices services(settings);
  // Named from the folder it was started in: the recent entry and the save target must still
  // name this file when the program later starts elsewhere.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  EditorApp app = EditorApp::create(services, std::nullopt, std::filesystem::path("comic.vantrel"));
  std::filesystem::current_path(here);
  EXPECT_EQ(app.project_path, dir / "comic.vantrel");
  ASSERT_FALSE(app.prefs.recent_files.empty());
  EXPECT_EQ(app.prefs.recent_files.front(), dir / "comic.vantrel");
}

TEST(StartUp, AStartFileThatFailsKeepsTheSampleAndSaysWhy) {
  auto settings = test::scratch_dir("start-bad-settings");
  auto dir = test::scratch_dir("start-bad");
  test::write_file(dir / "broken.vantrel", "not a zip");
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, std::nullopt, dir / "broken.vantrel");
  EXPECT_EQ(app.project.title, "Rooftop Express");
  EXPECT_FALSE(app.project_path);
  ASSERT_TRUE(app.status);
  EXPECT_EQ(app.status->first.rfind("Open failed: ", 0), 0u);
  EXPECT_FALSE(app.recovery_available);
  EXPECT_FALSE(std::filesystem::exists(settings / "prefs.json"));
}

TEST(StartUp, APlainDocumentOpensButIsNotASaveTarget) {
  auto settings = test::scratch_dir("start-json-settings");
  auto dir = test::scratch_dir("start-json");
  ComicProject project = bridge::sample_project();
  project.title = "Plain";
  test::write_file(dir / "comic.json", write_document_json(project));
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, std::nullopt, dir / "comic.json");
  EXPECT_EQ(app.project.title, "Plain");
  EXPECT_FALSE(app.project_path);  // Save asks for a name
  EXPECT_EQ(app.prefs.recent_files.front(), dir / "comic.json");
}

// Each way a settings folder can hold something that is no file of ours where the preferences or
// the draft should be: none may block or feed start-up, and none is taken for a file.
enum class Hostile : std::uint8_t { Fifo, Folder, DevZero };

void make_hostile(const std::filesystem::path& at, Hostile kind) {
  switch (kind) {
    case Hostile::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    case Hostile::Folder: std::filesystem::create_directories(at / "inner"); break;
    case Hostile::DevZero: std::filesystem::create_symlink("/dev/zero", at); break;
  }
}

TEST(StartUp, AFifoAFolderOrDevZeroAsPrefsOrDraftGivesTheDefaultsAtOnce) {
  const std::pair<Hostile, const char*> kinds[] = {
      {Hostile::Fifo, "fifo"}, {Hostile::Folder, "folder"}, {Hostile::DevZero, "dev-zero"}};
  for (const auto& [kind, name] : kinds) {
    for (const char* file : {"prefs.json", "recovery.vantrel"}) {
      SCOPED_TRACE(std::string(name) + " as " + file);
      auto settings = test::scratch_dir(std::string("hostile-") + name + "-" + file);
      make_hostile(settings / file, kind);
      test::FakeServices services(settings);
      EditorApp app = EditorApp::create(services, std::nullopt, std::nullopt);
      EXPECT_EQ(app.prefs, AppPrefs::make_default());
      EXPECT_FALSE(app.status);
      // Nothing was kept aside as a broken preferences file: a read failure is no file of another format.
      EXPECT_FALSE(std::filesystem::exists(settings / "prefs.json.bad"));
      // Whatever stands where the draft should be is offered as found; restoring it gives the
      // Part's failure text at once, and the document stays.
      if (app.recovery_available) {
        const std::string title = app.project.title;
        restore_recovery_draft(app);
        ASSERT_TRUE(app.status);
        EXPECT_EQ(app.status->first.rfind("Recovery failed: ", 0), 0u) << app.status->first;
        EXPECT_EQ(app.project.title, title);
        EXPECT_FALSE(app.recovery_available);
      }
    }
  }
}

TEST(StartUp, PrefsSavedOverALinkToAFifoReplaceTheLinkNotTheFifo) {
  auto settings = test::scratch_dir("hostile-link-save");
  const auto fifo = settings / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, settings / "prefs.json");
  test::FakeServices services(settings);
  EditorApp app = EditorApp::create(services, std::nullopt, std::nullopt);
  app.prefs.theme = "dark";
  app.save_prefs();
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(settings / "prefs.json")));
  EXPECT_EQ(AppPrefs::load(settings).theme, "dark");
}

}  // namespace
}  // namespace vantrel
