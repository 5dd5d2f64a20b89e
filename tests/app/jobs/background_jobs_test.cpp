#include "app/jobs/background_jobs.h"

#include <thread>

#include <gtest/gtest.h>

#include "app/frame/frame_update.h"
#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::AppFixture;

TEST(JobChannel, ReportsEmptyMessageAndDisconnection) {
  auto [tx, rx] = JobChannel<int>::make();
  std::optional<int> got;
  EXPECT_EQ(rx.try_receive(got), JobChannel<int>::Poll::Empty);
  tx.send(5);
  EXPECT_EQ(rx.try_receive(got), JobChannel<int>::Poll::Message);
  EXPECT_EQ(got, 5);
  auto [tx2, rx2] = JobChannel<int>::make();
  { auto dropped = std::move(tx2); }
  EXPECT_EQ(rx2.try_receive(got), JobChannel<int>::Poll::Disconnected);
}

// A job dropped unsent after the interface let go of its receiver (an app closed while a job
// waits) frees the channel once, after its lock is released; likewise when the two ends go at
// the same moment on two threads (a sanitizer build shows the use after free).
TEST(JobChannel, ASenderOutlivingItsReceiverReleasesTheChannelSafely) {
  {
    auto [tx, rx] = JobChannel<int>::make();
    { auto gone = std::move(rx); }
  }
  for (int i = 0; i < 200; ++i) {
    auto [tx, rx] = JobChannel<int>::make();
    std::thread sender([tx = std::move(tx)]() mutable { auto dropped = std::move(tx); });
    { auto gone = std::move(rx); }
    sender.join();
  }
}

TEST(Autosave, StartsAfterFifteenWholeSecondsOfUnsavedChanges) {
  AppFixture f;
  f.app.last_autosave = f.services.now();
  f.app.dirty = true;
  f.services.advance(14999ms);
  start_autosave_if_due(f.app);
  EXPECT_FALSE(f.app.autosaving);
  f.services.advance(1ms);
  start_autosave_if_due(f.app);
  EXPECT_TRUE(f.app.autosaving);
  ASSERT_EQ(f.services.jobs.size(), 1u);
  ASSERT_TRUE(f.services.run_next_job());
  EXPECT_TRUE(std::filesystem::exists(f.app.recovery_path()));
  poll_autosave(f.app);
  EXPECT_FALSE(f.app.autosaving);
  EXPECT_FALSE(f.app.autosave_rx);
  EXPECT_TRUE(std::filesystem::exists(f.app.recovery_path()));  // still current: kept
}

TEST(Autosave, FinishingAfterASaveDeletesItsFileAgain) {
  AppFixture f;
  f.app.dirty = true;
  f.services.advance(20s);
  start_autosave_if_due(f.app);
  ASSERT_TRUE(f.app.autosaving);
  // The user saves while the autosave runs: the save deletes the recovery file.
  f.app.dirty = false;
  f.app.delete_recovery_file();
  ASSERT_TRUE(f.services.run_next_job());
  ASSERT_TRUE(std::filesystem::exists(f.app.recovery_path()));  // the late autosave wrote it
  poll_autosave(f.app);
  EXPECT_FALSE(std::filesystem::exists(f.app.recovery_path()));
  EXPECT_FALSE(f.app.autosaving);
}

TEST(Autosave, AJobThatEndsWithoutAMessageCountsAsFailed) {
  AppFixture f;
  f.services.refuse_threads = true;
  f.app.dirty = true;
  f.services.advance(20s);
  start_autosave_if_due(f.app);
  poll_autosave(f.app);
  EXPECT_FALSE(f.app.autosaving);
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "Autosave failed");
}

TEST(Export, AJobThatEndsWithoutAMessageClearsTheFlagAndSaysSo) {
  AppFixture f;
  f.services.refuse_threads = true;
  start_export(f.app, test::scratch_dir("export-nothread") / "out.png");
  EXPECT_TRUE(f.app.exporting);
  EXPECT_FALSE(poll_export(f.app));
  EXPECT_FALSE(f.app.exporting);
  ASSERT_TRUE(f.app.last_export);
  ASSERT_TRUE(std::holds_alternative<ExportError>(*f.app.last_export));
  EXPECT_FALSE(std::get<ExportError>(*f.app.last_export).page_failure);  // no page is known to have failed
  EXPECT_EQ(f.app.status->first.rfind("Export failed: ", 0), 0u);
}

TEST(Export, CurrentPageOnlyExportsOnePageAndReportsTheOutcome) {
  AppFixture f;
  f.app.export_format = ExportFormat::Png;
  f.app.export_dpi = 72;
  f.app.export_current_page_only = true;
  f.app.current_page = 1;
  start_export(f.app, test::scratch_dir("export-one") / "out.png");
  start_export(f.app, "/never/used.png");  // no overlap while one runs
  ASSERT_EQ(f.services.jobs.size(), 1u);
  EXPECT_TRUE(poll_export(f.app));  // still waiting
  f.services.run_next_job();
  EXPECT_FALSE(poll_export(f.app));
  EXPECT_FALSE(f.app.exporting);
  ASSERT_TRUE(f.app.last_export);
  ASSERT_TRUE(std::holds_alternative<ExportOutcome>(*f.app.last_export)) << std::get<ExportError>(*f.app.last_export).message;
  EXPECT_EQ(std::get<ExportOutcome>(*f.app.last_export).pages, 1u);
  EXPECT_EQ(f.app.status->first, "Exported 1 (72 DPI)");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(Export, AJobWithoutFontsSendsItsErrorInsteadOfThrowing) {
  auto [tx, rx] = JobChannel<ExportResult>::make();
  ExportJob job{std::move(tx), test::make_test_project(1), {"/nowhere/out.png", 72, ExportFormat::Png}, false, nullptr};
  run_export_job(std::move(job));
  std::optional<ExportResult> got;
  ASSERT_EQ(rx.try_receive(got), JobChannel<ExportResult>::Poll::Message);
  ASSERT_TRUE(std::holds_alternative<ExportError>(*got));
  EXPECT_EQ(std::get<ExportError>(*got).message, "the fonts could not be loaded");
}

}  // namespace
}  // namespace vantrel
