/*
 * Checks preferences on three levels: the JSON text, the file on disk and the list of recent
 * paths. The text tests pass values through write_prefs_json and read_prefs_json, and the file
 * tests go through save and load in a scratch directory. Many cases compare a whole AppPrefs, so a
 * field that changes by accident fails along with the one under test. The brace lists follow the
 * order theme, lang, show_guides, show_grid, show_shelf, recent_files. The last tests cover
 * caseless comparison and deleting a recovery file.
 */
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
  // The second path holds quotes and a backslash, which JSON must escape. A filled list takes one
  // line per path, while the empty one above stays on the line of its key.
  prefs.recent_files = {"/a/b.vantrel", "/c \"q\"\\d.cbz"};
  EXPECT_EQ(write_prefs_json(prefs),
            "{\n  \"theme\": \"light\",\n  \"lang\": \"en\",\n  \"show_guides\": true,\n  \"show_grid\": false,\n"
            "  \"show_shelf\": true,\n  \"recent_files\": [\n    \"/a/b.vantrel\",\n    \"/c \\\"q\\\"\\\\d.cbz\"\n"
            "  ]\n}");
}

TEST(AppPrefsText, RoundTripsEveryField) {
  // Each value differs from its default, so a field lost on the way out or back would return as
  // the default and fail. The paths add non-ASCII text and a newline.
  AppPrefs prefs{"dark", "zh", false, true, false, {"/x/一.vantrel", "/y\n.cbz"}};
  auto back = read_prefs_json(write_prefs_json(prefs));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, prefs);
}

TEST(AppPrefsText, SkipsARecentPathThatIsNotText) {
  AppPrefs prefs;
  // The byte 0xff never occurs in UTF-8, so this path has no JSON text form. Only that entry may
  // be lost: the text must stay readable and keep /ok.vantrel.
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

TEST(AppPrefsText, RefusesTextThatIsNotJson) {
  const char* not_json[] = {
      R"({"theme":"dark"} x)",  // text after the object
      R"({"theme":"dark",})",
      R"({"theme":"\ud800"})",
      "{\"theme\":\"\xff\"}",
      R"({"theme":"dark")",
      R"({"theme":[[[[)",
      "",
      "theme = dark",
  };
  for (const char* text : not_json) {
    // Starts as the opposite of the expected answer, so a reader that leaves the flag unset fails.
    // The loop below does the same with false.
    bool is_json = true;
    EXPECT_FALSE(read_prefs_json(text, &is_json).has_value()) << text;
    EXPECT_FALSE(is_json) << text;
  }
  // JSON, but neither an object nor an array: nothing to read, but nothing broken.
  for (const char* text : {R"("dark")", "42", "null"}) {
    bool is_json = false;
    EXPECT_FALSE(read_prefs_json(text, &is_json).has_value()) << text;
    EXPECT_TRUE(is_json) << text;
  }
}

// One bad value of each kind defaults alone; every other value is kept.
TEST(AppPrefsText, ReadsEachPreferenceOnItsOwn) {
  const std::string good_rest = R"("theme":"dark","lang":"zh","show_guides":false,"show_grid":true,)"
                                R"("show_shelf":false,"recent_files":["/a","/b"])";
  // No value here is a default, so a field that falls back can be told from one that was kept.
  const AppPrefs all_good{"dark", "zh", false, true, false, {"/a", "/b"}};
  struct Case {
    const char* key;
    const char* bad_value;
    AppPrefs expected;
  };
  const Case cases[] = {
      {"theme", "7", {"light", "zh", false, true, false, {"/a", "/b"}}},
      {"lang", R"(["zh"])", {"dark", "en", false, true, false, {"/a", "/b"}}},
      {"show_guides", R"("no")", {"dark", "zh", true, true, false, {"/a", "/b"}}},
      {"show_grid", R"("yes")", {"dark", "zh", false, false, false, {"/a", "/b"}}},
      {"show_shelf", "null", {"dark", "zh", false, true, true, {"/a", "/b"}}},
      {"recent_files", R"("/a")", {"dark", "zh", false, true, false, {}}},
      {"recent_files", R"({"0":"/a"})", {"dark", "zh", false, true, false, {}}},
      // A list keeps its text items.
      {"recent_files", R"([1,"/c",null,["/d"],"/e"])", {"dark", "zh", false, true, false, {"/c", "/e"}}},
  };
  int seed = 0;
  for (const Case& c : cases) {
    // The bad value replaces the good one, wherever it stands.
    std::string text = "{" + good_rest + "}";
    const std::string key = std::string("\"") + c.key + "\":";
    // Points just past the colon. For theme, the 8 characters of the quoted key and colon are
    // found at 1, so this is 9.
    const std::size_t at = text.find(key) + key.size();
    // A plain value ends before the next comma. The list has commas of its own, so it ends at its
    // bracket, and the added 1 takes the bracket too. For theme, the comma is at 15, so the 6
    // characters of "dark" with its quotes give way to 7.
    const std::size_t end = text.find(std::string(c.key) == "recent_files" ? "]" : ",", at) +
                            (std::string(c.key) == "recent_files" ? 1 : 0);
    text.replace(at, end - at, c.bad_value);
    test::save_corpus("prefs_json", "one-bad-" + std::to_string(seed++), std::string_view(text));
    auto got = read_prefs_json(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, c.expected) << text;
  }
  // The unchanged text must read as all_good; otherwise the differences in the table could not be
  // put down to the bad value.
  ASSERT_TRUE(read_prefs_json("{" + good_rest + "}"));
  EXPECT_EQ(*read_prefs_json("{" + good_rest + "}"), all_good);

  // A key given twice is ambiguous: it alone defaults.
  auto twice = read_prefs_json(R"({"lang":"zh","theme":"dark","lang":"en"})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, (AppPrefs{"dark", "en", true, false, true, {}}));
  // The array form: a bad value defaults alone; values past the sixth are ignored.
  auto array = read_prefs_json(R"(["dark",1,false,"x",false,["/p"],7,{"x":[]}])");
  ASSERT_TRUE(array);
  // The number 1 stands in the place of lang and "x" in that of show_grid, so these become "en"
  // and false. The values after them keep their places.
  EXPECT_EQ(*array, (AppPrefs{"dark", "en", false, false, false, {"/p"}}));
}

TEST(AppPrefsFile, OneBadValueKeepsTheOthersAndTheFileStays) {
  auto dir = test::scratch_dir("prefs-bad");
  EXPECT_EQ(AppPrefs::load(dir), AppPrefs::make_default());
  // The quoted "true" is a string, not a boolean, so show_grid falls back to false while theme and
  // lang are kept.
  const std::string text = R"({"theme":"dark","lang":"zh","show_grid":"true"})";
  test::write_file(dir / "prefs.json", text);
  AppPrefs loaded = AppPrefs::load(dir);
  EXPECT_EQ(loaded, (AppPrefs{"dark", "zh", true, false, true, {}}));
  // Valid JSON is not moved aside: the next save rewrites it with the good values.
  EXPECT_EQ(test::read_file(dir / "prefs.json"), text);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));
}

TEST(AppPrefsFile, AFileThatIsNotJsonIsKeptAsideOnceBeforeAnySave) {
  auto dir = test::scratch_dir("prefs-not-json");
  const std::string first = "theme = dark\nlang = zh\n";
  test::write_file(dir / "prefs.json", first);
  AppPrefs loaded = AppPrefs::load(dir);
  EXPECT_EQ(loaded, AppPrefs::make_default());
  EXPECT_EQ(test::read_file(dir / "prefs.json.bad"), first);
  // The load itself moves the file away, which leaves the name free before any save can write to
  // it.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
  // The save that follows (opening any file triggers one) cannot touch it, and a
  // second load finds nothing more to keep aside.
  loaded.add_recent(dir / "story.vantrel");
  loaded.save(dir);
  // "light" is the default, so the "theme = dark" line of the set-aside text had no effect on what
  // was saved.
  EXPECT_EQ(AppPrefs::load(dir).theme, "light");
  EXPECT_EQ(test::read_file(dir / "prefs.json.bad"), first);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad-2"));
  // A later broken file never overwrites the earlier one.
  const std::string second = "{\"theme\":";
  test::write_file(dir / "prefs.json", second);
  EXPECT_EQ(AppPrefs::load(dir), AppPrefs::make_default());
  EXPECT_EQ(test::read_file(dir / "prefs.json.bad"), first);
  // With prefs.json.bad taken, the second broken file gets a numbered name, and both texts
  // survive.
  EXPECT_EQ(test::read_file(dir / "prefs.json.bad-2"), second);
}

TEST(AppPrefsFile, SaveAndLoadRoundTripAndDropVanishedRecents) {
  auto dir = test::scratch_dir("prefs-roundtrip");
  // Neither of these two folders exists yet, so save has to create the whole path.
  auto settings = dir / "nested" / "Vantrel";
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 8; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    name += ".vantrel";
    files.push_back(dir / name);
    test::write_file(files.back(), "x");
  }
  // Assigning the list directly goes round add_recent, so all eight paths reach save.
  AppPrefs prefs{"dark", "zh", false, true, false, files};
  prefs.save(settings);
  EXPECT_TRUE(std::filesystem::exists(settings / "prefs.json"));
  std::filesystem::remove(files[2]);
  AppPrefs loaded = AppPrefs::load(settings);
  EXPECT_EQ(loaded.theme, "dark");
  // Missing files must be dropped before the list is cut to six. Without p2 seven paths remain,
  // and the cut removes p7. Cutting first would leave p0 to p5, and then only five once p2 is
  // gone.
  EXPECT_EQ(loaded.recent_files,
            (std::vector<std::filesystem::path>{files[0], files[1], files[3], files[4], files[5], files[6]}));
  // Nothing but the file itself is left behind by the temporary-file write.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(settings)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AppPrefsRecent, MovesAnExistingPathToTheFrontAndKeepsSix) {
  AppPrefs prefs;
  // Each call puts its path in front, so adding from /f to /a leaves /a first. Adding /d again
  // then moves it from fourth place to the front without growing the list.
  for (const char* p : {"/f", "/e", "/d", "/c", "/b", "/a"}) prefs.add_recent(p);
  prefs.add_recent("/d");
  EXPECT_EQ(prefs.recent_files, (std::vector<std::filesystem::path>{"/d", "/a", "/b", "/c", "/e", "/f"}));
  prefs.add_recent("//a//");
  prefs.add_recent("/x//y");
  prefs.add_recent("/x/y");
  EXPECT_EQ(prefs.recent_files.size(), 6u);
  EXPECT_EQ(prefs.recent_files.front(), std::filesystem::path("/x/y"));
  // std::filesystem::path compares by parts, so a leftover "/x//y" would be counted here as well.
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
  // Letter case counts, ".." is not resolved, and a "." at the start still makes a different path,
  // so those pairs stay two entries.
  const Case cases[] = {{"/comics/folder", "/comics/folder/", 1}, {"/comics/a.vantrel", "/comics/./a.vantrel", 1},
                        {"/comics//a.vantrel", "/comics/a.vantrel", 1}, {"/comics/A.vantrel", "/comics/a.vantrel", 2},
                        {"/comics/a.vantrel", "/comics/../a.vantrel", 2}, {"./a.vantrel", "a.vantrel", 2}};
  for (const auto& c : cases) {
    AppPrefs prefs;
    prefs.add_recent(c.first);
    prefs.add_recent(c.again);
    EXPECT_EQ(prefs.recent_files.size(), c.entries) << c.first << " / " << c.again;
    // Standard path equality tells "/comics/folder" from "/comics/folder/", so this also requires
    // the newer spelling to replace the older one.
    EXPECT_EQ(prefs.recent_files.front(), std::filesystem::path(c.again));
  }
}

TEST(AppPrefsCase, ComparesAsciiLettersWithoutCase) {
  EXPECT_TRUE(equals_ignore_ascii_case("DARK", "dark"));
  EXPECT_TRUE(equals_ignore_ascii_case("Zh", "zh"));
  // A shared beginning is not enough: the lengths must match too.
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
  // The text is well-formed JSON with a 2 MiB string, so the defaults can only come from its size.
  // The same shape with 1000 characters, written below, is read normally.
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
  // Giving a file to another user normally needs root, so ownership is set and checked only then.
  // The ids differ from root's 0, so a replacement left owned by root would show.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(real.c_str(), 1234, 2345), 0);
  }
  // A relative target is resolved from the folder that holds the link, here settings.
  fs::create_symlink("../dotfiles/prefs.json", dir / "settings" / "prefs.json");

  AppPrefs prefs = AppPrefs::make_default();
  prefs.theme = "dark";
  prefs.save(dir / "settings");
  // Renaming a temporary file onto the link's own name would turn it into a plain file and leave
  // the real one at "{}".
  EXPECT_TRUE(fs::is_symlink(dir / "settings" / "prefs.json"));
  EXPECT_EQ(AppPrefs::load(dir / "settings").theme, "dark");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions, so a new file with default
  // permissions would fail.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 2345u);
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "dotfiles")) ++entries;
  // Counted beside the real file, where a leftover temporary file would show as a second entry.
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace vantrel
