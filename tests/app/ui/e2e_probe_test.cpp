/*
 * Runs the probe through whole frames, begin, records, end, and checks the text it holds or the
 * file it leaves in a scratch directory.
 */
#include "app/ui/e2e_probe.h"


#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel::ui {
namespace {

struct ProbeFixture : ::testing::Test {
  std::filesystem::path dir = test::scratch_dir("e2e-probe");
  std::filesystem::path file = dir / "probe.txt";
  // Free functions drive the probe, so its state outlasts a test; the empty path switches it off
  // for the next.
  ~ProbeFixture() override { e2e_probe_enable({}); }
};

TEST_F(ProbeFixture, DisabledRecordsAndWritesNothing) {
  e2e_probe_enable({});
  e2e_probe_begin_frame();
  e2e_probe_value("dirty", 1);
  e2e_probe_end_frame();
  EXPECT_EQ(e2e_probe_text(), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProbeFixture, WritesSortedOneWordRecordsAndOnlyWhenChanged) {
  e2e_probe_enable(file);
  e2e_probe_begin_frame();
  e2e_probe_value("page count", 3);
  e2e_probe_rect("save button", ImVec2(10, 20.25f), ImVec2(30, 40));
  e2e_probe_end_frame();
  // Sorting puts rect first though the value was recorded first; 20.25, an exact tie in binary,
  // prints as 20.2.
  EXPECT_EQ(test::read_file(file), "rect save_button 10.0 20.2 30.0 40.0\nvalue page_count 3.0\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "probe.txt.tmp"));

  // The same records again: the file is left alone (a reader's copy stays valid).
  std::filesystem::remove(file);
  // Recorded in the opposite order this time, so call order alone must not count as a change.
  e2e_probe_begin_frame();
  e2e_probe_rect("save button", ImVec2(10, 20.25f), ImVec2(30, 40));
  e2e_probe_value("page count", 3);
  e2e_probe_end_frame();
  EXPECT_FALSE(std::filesystem::exists(file));

  // A frame without a widget drops its record.
  e2e_probe_begin_frame();
  e2e_probe_value("page count", 3);
  e2e_probe_end_frame();
  EXPECT_EQ(test::read_file(file), "value page_count 3.0\n");
}

}  // namespace
}  // namespace vantrel::ui
