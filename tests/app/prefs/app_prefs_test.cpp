#include "app/prefs/app_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(AppPrefsText, WritesTheExactPrettyForm) {
  AppPrefs prefs;
  EXPECT_EQ(write_prefs_json(prefs),
            "{\n  \"theme\": \"light\",\n  \"lang\": \"en\",\n  \"show_guides\": true,\n  \"show_grid\": false,\n"
            "  \"show_shelf\": true,\n  \"recent_files\": []\n}");
  prefs.recent_files = {"/a/b.vantrel", "/c \"q\"\\d.cbz"};
  EXPECT_EQ(write_prefs_json(prefs),
            "{\n  \"theme\": \"light\",\n  \"lang\": \"en\",\n  \"show_guides\": true,\n  \"show_grid\": false,\n"
            "  \"show_shelf\": true,\n  \"recent_files\": [\n    \"/a/b.vantrel\",\n    \"/c \\\"q\\\"\\\\d.cbz\"\n"
            "  ]\n}");
}

TEST(AppPrefsText, RoundTripsEveryField) {
  AppPrefs prefs{"dark", "zh", false, true, false, {"/x/一.vantrel", "/y\n.cbz"}};
  auto back = read_prefs_json(write_prefs_json(prefs));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, prefs);
}

TEST(AppPrefsText, SkipsARecentPathThatIsNotText) {
  AppPrefs prefs;
  prefs.recent_files = {std::filesystem::path("/ok.vantrel"), std::filesystem::path("/bad\xff.vantrel")};
  auto back = read_prefs_json(write_prefs_json(prefs));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->recent_files, std::vector<std::filesystem::path>{"/ok.vantrel"});
}

TEST(AppPrefsText, AcceptsAnyOrderUnknownKeysAndTheArrayForm) {
  struct Case {
    const char* text;
    AppPrefs expected;
  };
  const Case cases[] = {
      {R"({"theme":"dark"})", {"dark", "en", true, false, true, {}}},
      {R"( { "show_grid" : true , "extra": {"a":[1,2.5e3,null]}, "lang":"zh" } )",
       {"light", "zh", true, true, true, {}}},
      {R"(["dark","zh",false])", {"dark", "zh", false, false, true, {}}},
      {R"(["dark","zh",false,true,false,["/p"]])", {"dark", "zh", false, true, false, {"/p"}}},
      {R"({"theme":"\u0064ark"})", {"dark", "en", true, false, true, {}}},
      {"[]", {}},
  };
  int seed = 0;
  for (const auto& c : cases) {
    test::save_corpus("prefs_json", "accepted-" + std::to_string(seed++), std::string_view(c.text));
    auto got = read_prefs_json(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.expected) << c.text;
  }
}

TEST(AppPrefsText, RefusesMalformedFiles) {
  const char* cases[] = {
      R"({"show_grid":"yes"})",          // wrong type
      R"({"lang":"zh","lang":"en"})",    // a key twice
      R"({"theme":"dark"} x)",           // text after the object
      R"("dark")",                       // neither object nor array
      R"(["a","b",true,true,true,[],1])",  // more than six values
      R"({"recent_files":[1]})",
      R"({"theme":"dark",})",
      R"({"theme":"\ud800"})",
      "{\"theme\":\"\xff\"}",
      "",
  };
  for (const char* text : cases) EXPECT_FALSE(read_prefs_json(text).has_value()) << text;
}

TEST(AppPrefsFile, MissingOrBadFilesGiveTheDefaults) {
  auto dir = test::scratch_dir("prefs-bad");
  EXPECT_EQ(AppPrefs::load(dir), AppPrefs::make_default());
  test::write_file(dir / "prefs.json", R"({"theme":"dark","show_grid":"true"})");
  AppPrefs loaded = AppPrefs::load(dir);
  EXPECT_EQ(loaded, AppPrefs::make_default());
  EXPECT_EQ(loaded.theme, "light");
}

TEST(AppPrefsFile, SaveAndLoadRoundTripAndDropVanishedRecents) {
  auto dir = test::scratch_dir("prefs-roundtrip");
  auto settings = dir / "nested" / "Vantrel";
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 8; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    name += ".vantrel";
    files.push_back(dir / name);
    test::write_file(files.back(), "x");
  }
  AppPrefs prefs{"dark", "zh", false, true, false, files};
  prefs.save(settings);
  EXPECT_TRUE(std::filesystem::exists(settings / "prefs.json"));
  std::filesystem::remove(files[2]);
  AppPrefs loaded = AppPrefs::load(settings);
  EXPECT_EQ(loaded.theme, "dark");
  EXPECT_EQ(loaded.recent_files,
            (std::vector<std::filesystem::path>{files[0], files[1], files[3], files[4], files[5], files[6]}));
  // Nothing but the file itself is left behind by the temporary-file write.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(settings)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AppPrefsRecent, MovesAnExistingPathToTheFrontAndKeepsSix) {
  AppPrefs prefs;
  for (const char* p : {"/f", "/e", "/d", "/c", "/b", "/a"}) prefs.add_recent(p);
  prefs.add_recent("/d");
  EXPECT_EQ(prefs.recent_files, (std::vector<std::filesystem::path>{"/d", "/a", "/b", "/c", "/e", "/f"}));
  prefs.add_recent("//a//");
  prefs.add_recent("/x//y");
  prefs.add_recent("/x/y");
  EXPECT_EQ(prefs.recent_files.size(), 6u);
  EXPECT_EQ(prefs.recent_files.front(), std::filesystem::path("/x/y"));
  EXPECT_EQ(std::count(prefs.recent_files.begin(), prefs.recent_files.end(), std::filesystem::path("/x/y")), 1);
}

// Paths are the same when their parts are: a separator at the end or a "."
// inside names no other file or folder.
TEST(AppPrefsRecent, ComparesPathsPartByPart) {
  struct Case {
    const char* first;
    const char* again;
    std::size_t entries;
  };
  const Case cases[] = {{"/comics/folder", "/comics/folder/", 1}, {"/comics/a.vantrel", "/comics/./a.vantrel", 1},
                        {"/comics//a.vantrel", "/comics/a.vantrel", 1}, {"/comics/A.vantrel", "/comics/a.vantrel", 2},
                        {"/comics/a.vantrel", "/comics/../a.vantrel", 2}, {"./a.vantrel", "a.vantrel", 2}};
  for (const auto& c : cases) {
    AppPrefs prefs;
    prefs.add_recent(c.first);
    prefs.add_recent(c.again);
    EXPECT_EQ(prefs.recent_files.size(), c.entries) << c.first << " / " << c.again;
    EXPECT_EQ(prefs.recent_files.front(), std::filesystem::path(c.again));
  }
}

TEST(AppPrefsCase, ComparesAsciiLettersWithoutCase) {
  EXPECT_TRUE(equals_ignore_ascii_case("DARK", "dark"));
  EXPECT_TRUE(equals_ignore_ascii_case("Zh", "zh"));
  EXPECT_FALSE(equals_ignore_ascii_case("zh-CN", "zh"));
}

TEST(RecoveryFile, DeletingAMissingFileDoesNothing) {
  auto dir = test::scratch_dir("recovery-missing");
  delete_recovery_file_in(dir);
  EXPECT_FALSE(std::filesystem::exists(recovery_file_path(dir)));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(AppPrefsFile, AnOversizedFileGivesTheDefaults) {
  auto dir = test::scratch_dir("prefs-huge");
  std::string text = R"({"theme":"dark","x":")" + std::string(2u << 20, 'a') + "\"}";
  test::write_file(dir / "prefs.json", text);
  EXPECT_EQ(AppPrefs::load(dir), AppPrefs::make_default());
  test::write_file(dir / "prefs.json", R"({"theme":"dark","x":")" + std::string(1000, 'a') + "\"}");
  EXPECT_EQ(AppPrefs::load(dir).theme, "dark");
}

TEST(AppPrefsFile, AWriteKeepsTheLinkPermissionsAndOwnerOfTheFile) {
  namespace fs = std::filesystem;
  auto dir = test::scratch_dir("prefs-identity");
  fs::create_directories(dir / "dotfiles");
  fs::create_directories(dir / "settings");
  const fs::path real = dir / "dotfiles" / "prefs.json";
  test::write_file(real, "{}");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(real.c_str(), 1234, 2345), 0);
  }
  fs::create_symlink("../dotfiles/prefs.json", dir / "settings" / "prefs.json");

  AppPrefs prefs = AppPrefs::make_default();
  prefs.theme = "dark";
  prefs.save(dir / "settings");
  EXPECT_TRUE(fs::is_symlink(dir / "settings" / "prefs.json"));
  EXPECT_EQ(AppPrefs::load(dir / "settings").theme, "dark");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 2345u);
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "dotfiles")) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace vantrel
