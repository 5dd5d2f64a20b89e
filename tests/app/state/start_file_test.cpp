#include "app/state/start_file.h"

#include <gtest/gtest.h>

#include "app/state/editor_app.h"
#include "app/support/fake_services.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// EditorApp::create with the start file's open begun ahead ends as it does opening the file itself.
TEST(StartFileOpening, CreateEndsAsIfItHadOpenedTheFileItself) {
  auto dir = std::filesystem::absolute(test::scratch_dir("start-ahead"));
  ComicProject project = bridge::sample_project();
  project.title = "Ahead";
  ASSERT_TRUE(bridge::save_project_file(project, dir / "comic.vantrel").ok());
  test::write_file(dir / "broken.vantrel", "PK but no archive");
  for (const char* name : {"comic.vantrel", "broken.vantrel"}) {
    SCOPED_TRACE(name);
    auto settings_a = test::scratch_dir("start-ahead-a"), settings_b = test::scratch_dir("start-ahead-b");
    test::FakeServices services_a(settings_a), services_b(settings_b);
    // Named relative to the folder the program started in.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    StartFileOpening opening = StartFileOpening::begin(name);
    std::filesystem::current_path(here);
    EXPECT_EQ(opening.path(), dir / name);
    EditorApp ahead = EditorApp::create(services_a, std::nullopt, dir / name, std::move(opening));
    EditorApp itself = EditorApp::create(services_b, std::nullopt, dir / name);
    if (ahead.project_path) {
      EXPECT_EQ(ahead.project, itself.project);
    } else {
      EXPECT_EQ(ahead.project.title, itself.project.title);  // the sample, with ids of its own
    }
    EXPECT_EQ(ahead.project_path, itself.project_path);
    ASSERT_TRUE(ahead.status && itself.status);
    EXPECT_EQ(ahead.status->first, itself.status->first);
    EXPECT_EQ(ahead.prefs.recent_files, itself.prefs.recent_files);
    EXPECT_EQ(ahead.saved_archives->records().size(), itself.saved_archives->records().size());
  }
}

}  // namespace
}  // namespace vantrel
