// The edit protocol as seen from a test: one command, one undo step.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/support/app_fixture.h"

namespace vantrel::test {

// Runs `command` and checks the protocol around it: one undo step holding the
// project as it was, the change marked, undo bringing the old project back and
// redo the new one. Checks of the selection belong inside `command` (undo clears it).
inline void expect_one_undoable_step(AppFixture& f, const std::function<void()>& command) {
  ComicProject before = f.app.project.clone();
  std::size_t undo_depth = f.app.undo_stack.size();
  std::uint64_t revision = f.app.revision;
  command();
  ASSERT_EQ(f.app.undo_stack.size(), undo_depth + 1);
  EXPECT_EQ(f.app.undo_stack.back(), before);
  EXPECT_TRUE(f.app.dirty);
  EXPECT_GT(f.app.revision, revision);
  EXPECT_NE(f.app.project, before);
  ComicProject after = f.app.project.clone();
  f.app.undo();
  EXPECT_EQ(f.app.project, before);
  f.app.redo();
  EXPECT_EQ(f.app.project, after);
}

}  // namespace vantrel::test
