/*
 * Runs parse_command_line on whole argument lists and compares both optional paths of the result.
 */
#include "app/shell/command_line.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(CommandLine, TheTourFlagWinsAndAFileNeedsToExist) {
  auto dir = test::scratch_dir("cmdline");
  std::string file = (dir / "a.vantrel").string();
  test::write_file(file, "x");
  std::string missing = (dir / "missing.vantrel").string();
  struct Case {
    std::vector<std::string> args;
    StartOptions expected;
  };
  // The word after the flag is its value even with a leading dash, and the file is then dropped. A
  // flag without a value, unknown options and missing paths are skipped; a folder counts as
  // existing.
  const Case cases[] = {
      {{"vantrel", file, "--smoke-screenshots", "-out"}, {std::filesystem::path("-out"), std::nullopt}},
      {{"vantrel", "--smoke-screenshots"}, {}},
      {{"vantrel", "-x", missing, file}, {std::nullopt, std::filesystem::path(file)}},
      {{"vantrel", "", missing}, {}},
      {{"vantrel", dir.string()}, {std::nullopt, dir}},
      {{"vantrel"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args), c.expected);
}

}  // namespace
}  // namespace vantrel
