#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vantrel
