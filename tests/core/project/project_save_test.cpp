/*
 * Saves comic projects to zip archives in scratch folders and checks the result from several
 * sides: raw directory bytes, reopening through open_project, libzip, and outside zip tools.
 * Failures are provoked in three ways: by spoiling the project, by file operations that fail on a
 * chosen call, and by allocations that fail in a sweep. After a failed save the tests compare the
 * target's bytes and the folder's contents with what was there before, so both a damaged file and
 * a leftover temporary file show up. Where a reopened project is compared as a whole, the original
 * first goes through with_asset_paths, because saving names photos by their element ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/export/external_tools.h"
#include "model/document_json.h"
#include "model/sample_project.h"
#include "project/project_file.h"
#include "project_test_fixtures.h"
#include "support/failing_allocations.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// One central-directory record, read from the raw archive bytes.
struct CentralEntry {
  std::string name;
  std::uint16_t made_by, method, dos_time, dos_date, extra_len, comment_len;
  std::uint32_t external_attributes;
};

// Zip numbers are little-endian: the bytes 0x34 0x12 give 0x1234. Each char goes through uint8_t
// first, since a signed char of 0x80 or more would extend its sign over the high byte. The caller
// must keep at + 1 inside the string.
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}
// The high half is widened to 32 bits before the shift; as a plain int, a half of 0x8000 or more
// would be shifted into the sign bit.
std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | (std::uint32_t{u16(b, at + 2)} << 16); }

// Starts from the end record, which holds the entry count at offset 10, the directory's position
// at 16 and the archive comment's length at 20, then walks the directory records one after
// another. The result keeps directory order, which the layout test relies on.
std::vector<CentralEntry> central_directory(const std::string& zip, std::uint16_t* archive_comment_len) {
  // The search runs backwards because the end record closes the archive, and the same four bytes
  // could turn up by chance in compressed data before it.
  std::size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(eocd, std::string::npos);
  *archive_comment_len = u16(zip, eocd + 20);
  std::size_t at = u32(zip, eocd + 16);
  std::vector<CentralEntry> out;
  for (std::uint16_t i = 0; i < u16(zip, eocd + 10); ++i) {
    EXPECT_EQ(zip.compare(at, 4, std::string("PK\x01\x02", 4)), 0);
    CentralEntry e{};
    e.made_by = u16(zip, at + 4);
    e.method = u16(zip, at + 10);
    e.dos_time = u16(zip, at + 12);
    e.dos_date = u16(zip, at + 14);
    std::uint16_t name_len = u16(zip, at + 28);
    e.extra_len = u16(zip, at + 30);
    e.comment_len = u16(zip, at + 32);
    e.external_attributes = u32(zip, at + 38);
    e.name = zip.substr(at + 46, name_len);
    out.push_back(e);
    // A record is 46 fixed bytes followed by name, extra field and comment. For document.json (13
    // characters) without the other two, the next record starts 59 bytes further on.
    at += 46 + name_len + e.extra_len + e.comment_len;
  }
  return out;
}

// Directory iteration has no set order, so the names are sorted before tests compare them. Names
// with a leading dot are included, which matters because temporary save files have one.
std::vector<std::string> folder_listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveProject, ArchiveHoldsTheEntriesInOrderWithFixedMethodTimeAndAttributes) {
  fs::path dir = test::scratch_dir("save-layout");
  ComicProject project = create_sample_project();
  // A version other than the 2 that gets written. It shows that the archive carries the writer's
  // own version, and that this version is set on a copy and not on the caller's project.
  project.formatVersion = 7;
  const ComicProject before = project;
  ASSERT_TRUE(save_project(project, dir / "sample.vantrel"));
  EXPECT_EQ(project, before);  // the caller's project is not changed

  const std::string zip = test::read_file(dir / "sample.vantrel");
  test::save_corpus("project_archive", "sample", zip);
  // Starts at 1 so that the zero expected below can only come from the archive.
  std::uint16_t archive_comment = 1;
  auto entries = central_directory(zip, &archive_comment);
  EXPECT_EQ(archive_comment, 0);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  std::vector<std::string> expected = {"document.json", "Recovery/document.json"};
  // The two JSON copies come first, then the photos in element order. Comparing the whole list
  // also rules out extra entries, so no more than these six may be present.
  for (int i = 0; i < 4; ++i) expected.push_back("Assets/" + project.pages[0].elements[static_cast<std::size_t>(i)].id.to_string() + ".image");
  EXPECT_EQ(names, expected);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.method, 8);  // deflate, the incompressible WebP files included
    EXPECT_EQ(e.dos_time, 0);
    // A DOS date packs the day in the low 5 bits, the month in the next 4 and the years since 1980
    // above them: 1 + (1 << 5) + 0 = 0x21.
    EXPECT_EQ(e.dos_date, 0x21);  // 1980-01-01
    EXPECT_EQ(e.made_by >> 8, 3);  // Unix attributes
    // The upper 16 bits hold the Unix mode: 0100000 marks a regular file and 0644 its permissions.
    EXPECT_EQ(e.external_attributes >> 16, 0100644u);
    EXPECT_EQ(e.extra_len, 0);
    EXPECT_EQ(e.comment_len, 0);
  }

  // Both JSON copies are the document of the saved copy, byte for byte.
  auto archive = ZipReader::open_file(dir / "sample.vantrel", {"", ""});
  ASSERT_TRUE(archive);
  auto doc = read_archive_entry(*archive, "document.json");
  auto recovery = read_archive_entry(*archive, "Recovery/document.json");
  ASSERT_TRUE(doc && recovery);
  EXPECT_EQ(*doc, *recovery);
  // The written document differs from the caller's project in two ways, the photo paths and the
  // format version, so both are applied here before comparing.
  ComicProject saved = test::with_asset_paths(project);
  saved.formatVersion = 2;
  EXPECT_EQ(*doc, write_document_json(saved));
  EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"sample.vantrel"});
}

TEST(SaveProject, SaveThenOpenGivesTheSameProjectPhotosIncluded) {
  fs::path dir = test::scratch_dir("save-roundtrip");
  ComicProject project = test::two_page_project();
  // A second element holding the same (shared) bytes still gets its own entry.
  ComicElement copy = ComicElement::create(ElementKind::Sticker, {10, 10});
  copy.imageData = project.pages[0].elements[0].imageData;
  project.pages[1].elements.push_back(copy);
  fs::path target = dir / "new" / "folders" / "two.vantrel";  // folders are created
  ASSERT_TRUE(save_project(project, target));
  test::save_corpus("project_archive", "two-pages", test::read_file(target));
  auto opened = open_project(target);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->project, test::with_asset_paths(project));
  EXPECT_EQ(opened->source, ProjectSource::Archive);
  EXPECT_TRUE(opened->is_save_target);
  EXPECT_EQ(opened->unread_photos, 0);

  // Saving over the existing file replaces it.
  project.title = "Renamed";
  ASSERT_TRUE(save_project(project, target));
  EXPECT_EQ(open_project(target)->project.title, "Renamed");
}

// Three elements cover the three cases. One with bytes and an old path gets the path of its new
// entry, one with neither stays without a path, and one with a path but no bytes keeps that path
// and is counted as an unread photo on open.
TEST(SaveProject, StoragePathsOfElementsWithoutBytesAreKept) {
  fs::path dir = test::scratch_dir("save-paths");
  ComicProject project = test::two_page_project();
  ComicElement lost = ComicElement::create(ElementKind::Panel, {});
  lost.imageStoragePath = "Assets/unreadable.image";  // a photo that could not be read on open
  project.pages[0].elements.push_back(lost);
  project.pages[0].elements[0].imageStoragePath = "photos/old-name.png";  // renamed on save
  ASSERT_TRUE(save_project(project, dir / "p.vantrel"));
  auto opened = open_project(dir / "p.vantrel");
  ASSERT_TRUE(opened);
  const auto& el = opened->project.pages[0].elements;
  EXPECT_EQ(el[0].imageStoragePath, "Assets/" + el[0].id.to_string() + ".image");
  EXPECT_FALSE(el[1].imageStoragePath);
  EXPECT_EQ(el[2].imageStoragePath, "Assets/unreadable.image");
  EXPECT_FALSE(el[2].imageData);
  EXPECT_EQ(opened->unread_photos, 1);
}

TEST(SaveProject, RefusalsLeaveTheOldFileAndNoTemporaryFile) {
  fs::path dir = test::scratch_dir("save-refused");
  fs::path target = dir / "p.vantrel";
  ASSERT_TRUE(save_project(test::two_page_project(), target));
  const std::string old_bytes = test::read_file(target);

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each works only on
    // the project it is given.
    void (*spoil)(ComicProject&);
    const char* error_prefix;
  };
  // The first three cases put a number that is not finite into a required field, which stops the
  // JSON step. The last gives two photo elements the same id and so the same entry name,
  // Assets/<id>.image, which is refused at the zip step.
  const Case cases[] = {
      {"NaN stroke width", [](ComicProject& p) { p.pages[0].elements[0].strokeWidth = std::nan(""); },
       "Failed to serialize document.json: `strokeWidth` of element "},
      {"infinite page width", [](ComicProject& p) { p.pages[1].width = INFINITY; },
       "Failed to serialize document.json: `width` of page "},
      {"infinite tail tip", [](ComicProject& p) { (*p.pages[0].elements[1].balloonTails)[0].tip = CanvasPoint{0, -INFINITY}; },
       "Failed to serialize document.json: `tip.y` of a balloon tail of element "},
      {"two photo elements with one id",
       [](ComicProject& p) { p.pages[1].elements[0].id = p.pages[0].elements[0].id; }, "Zip error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh project for each case, so that one case's damage does not carry over into the next.
    ComicProject p = test::two_page_project();
    c.spoil(p);
    Status st = save_project(p, target);
    ASSERT_FALSE(st);
    // With a start position of 0, rfind can match only at the beginning, so this is a "starts
    // with" test; the rest of the message may vary.
    EXPECT_EQ(st.error().rfind(c.error_prefix, 0), 0u) << st.error();
    EXPECT_EQ(test::read_file(target), old_bytes);
    EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"p.vantrel"});
  }

  // An optional number that is not finite is written as null and reads back as absent.
  ComicProject p = test::two_page_project();
  p.pages[0].elements[0].imageScale = std::nan("");
  ASSERT_TRUE(save_project(p, target));
  EXPECT_FALSE(open_project(target)->project.pages[0].elements[0].imageScale);
}

// Fails the n-th call of one step; counts calls of every step.
struct FailingOps : SaveFileOps {
  // The values index the calls array, so a new step needs a larger array as well.
  enum Step { Create, Write, Flush, Close, Replace };
  Step fail_step = Create;
  int fail_at = 0;  // 0: never
  int calls[5] = {};
  // Removals are counted but not made to fail, so a test can tell whether cleanup ran.
  int removes = 0;

  // The count goes up in the first operand, so it also counts calls of steps that are not to fail.
  // Counting starts at 1, which is why a fail_at of 0 matches nothing. With Write and 3, the third
  // write fails and the writes before and after it go through.
  bool hit(Step s) { return ++calls[s] == fail_at && s == fail_step; }
  // Errors are returned as errno values. An injected failure skips the real call, so here no file
  // comes into being.
  int create(const fs::path& path, int& fd) override { return hit(Create) ? EACCES : SaveFileOps::create(path, fd); }
  int write_at(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    return hit(Write) ? ENOSPC : SaveFileOps::write_at(fd, offset, bytes);
  }
  int flush(int fd) override { return hit(Flush) ? EIO : SaveFileOps::flush(fd); }
  int close(int fd) override {
    int real = SaveFileOps::close(fd);  // the descriptor is released either way
    return hit(Close) ? EIO : real;
  }
  int replace(const fs::path& from, const fs::path& to) override {
    return hit(Replace) ? EXDEV : SaveFileOps::replace(from, to);
  }
  int remove(const fs::path& path) override {
    ++removes;
    return SaveFileOps::remove(path);
  }
};

TEST(SaveProject, AFailureAtAnyStepLeavesTheOldFileByteForByte) {
  fs::path dir = test::scratch_dir("save-inject");
  fs::path target = dir / "p.vantrel";
  ASSERT_TRUE(save_project(test::two_page_project(), target));
  const std::string old_bytes = test::read_file(target);
  ComicProject changed = test::two_page_project();
  changed.title = "Changed";

  // A run without failures counts the writes, so that the loop below can fail them one at a time.
  // It goes to a separate file, which is then removed, to leave the target and the folder listing
  // as they were.
  FailingOps counting;
  ASSERT_TRUE(save_project(changed, dir / "probe.vantrel", counting));
  fs::remove(dir / "probe.vantrel");
  const int writes = counting.calls[FailingOps::Write];
  ASSERT_GE(writes, 3);  // entries' headers are rewritten in place, so there are several

  struct Case {
    FailingOps::Step step;
    int at;
    // Compared with the whole message, not just its start. The text after the last colon is the
    // system's wording for the injected errno.
    const char* prefix;
  };
  std::vector<Case> cases = {{FailingOps::Create, 1, "Failed to create temp save file: Permission denied"},
                             {FailingOps::Flush, 1, "Failed to replace saved project atomically: Input/output error"},
                             {FailingOps::Close, 1, "Failed to replace saved project atomically: Input/output error"},
                             {FailingOps::Replace, 1, "Failed to replace saved project atomically: Invalid cross-device link"}};
  // One case per write: a count of 3 gives failures at writes 1, 2 and 3. This works because the
  // same project is saved here as in the counting run.
  for (int n = 1; n <= writes; ++n) cases.push_back({FailingOps::Write, n, "Zip write error: No space left on device"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " #" + std::to_string(c.at));
    FailingOps ops;
    ops.fail_step = c.step;
    ops.fail_at = c.at;
    Status st = save_project(changed, target, ops);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error(), c.prefix);
    EXPECT_EQ(test::read_file(target), old_bytes);
    EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"p.vantrel"});
    // When creation fails there is no temporary file to remove, so the count matters only for the
    // later steps, where exactly one removal is expected.
    if (c.step != FailingOps::Create) {
      EXPECT_EQ(ops.removes, 1);
    }
  }
}

struct StatOf {
  unsigned mode = 0, uid = 0, gid = 0;
};
StatOf stat_of(const fs::path& path) {
  // The struct keyword is needed because stat is also the name of the function. The zeroed value
  // gives defined results even if the call fails, since EXPECT_EQ does not stop the function.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
  return {static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
          static_cast<unsigned>(st.st_gid)};
}

TEST(SaveProject, KeepsTheFilesPermissionsAndOwner) {
  fs::path dir = test::scratch_dir("save-identity");
  fs::path target = dir / "private.vantrel";
  ASSERT_TRUE(save_project(test::two_page_project(), target));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // Giving a file to another user normally takes root, so the ownership half of the test runs only
  // then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 1234, 2345), 0);
  }
  ComicProject changed = test::two_page_project();
  changed.title = "Changed";
  ASSERT_TRUE(save_project(changed, target));
  EXPECT_EQ(open_project(target)->project.title, "Changed");
  const StatOf st = stat_of(target);
  EXPECT_EQ(st.mode, 0600u);
  if (root) {
    EXPECT_EQ(st.uid, 1234u);
    EXPECT_EQ(st.gid, 2345u);
  }
  // A new file takes the usual defaults (0666 less the umask).
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(save_project(changed, dir / "new.vantrel"));
  // The umask can be read only by setting it, hence the pair of calls above that puts the old
  // value back. A mask of 022 gives 0666 & ~022 = 0644.
  EXPECT_EQ(stat_of(dir / "new.vantrel").mode, 0666u & ~static_cast<unsigned>(mask));
}

TEST(SaveProject, ASymbolicLinkStaysAndItsTargetGetsTheNewContent) {
  fs::path dir = test::scratch_dir("save-link");
  fs::create_directories(dir / "real");
  fs::create_directories(dir / "links");
  const fs::path real = dir / "real" / "comic.vantrel";
  ASSERT_TRUE(save_project(test::two_page_project(), real));
  // Differs from the 0644 that a new file gets under a umask of 022, so the later check can show
  // that the mode was carried over.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  // A relative link, and an absolute link to that link (a chain).
  fs::create_symlink("../real/comic.vantrel", dir / "links" / "relative.vantrel");
  fs::create_symlink(dir / "links" / "relative.vantrel", dir / "links" / "chain.vantrel");
  int round = 0;
  for (const char* link : {"relative.vantrel", "chain.vantrel"}) {
    SCOPED_TRACE(link);
    ComicProject changed = test::two_page_project();
    // A new title per round, so the second save cannot pass on content left by the first.
    changed.title = "Round " + std::to_string(++round);
    ASSERT_TRUE(save_project(changed, dir / "links" / link));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "relative.vantrel"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "chain.vantrel"));
    // Compares the link's own text, so a link rewritten to an absolute path would fail too.
    EXPECT_EQ(fs::read_symlink(dir / "links" / "relative.vantrel"), "../real/comic.vantrel");
    EXPECT_EQ(open_project(real)->project.title, changed.title);
    EXPECT_EQ(stat_of(real).mode, 0640u);
    // The temporary file was made beside the real file and is gone; nothing new beside the links.
    EXPECT_EQ(folder_listing(dir / "real"), std::vector<std::string>{"comic.vantrel"});
    EXPECT_EQ(folder_listing(dir / "links"), (std::vector<std::string>{"chain.vantrel", "relative.vantrel"}));
  }
  // A link to a file that does not exist yet makes that file.
  fs::create_symlink("later.vantrel", dir / "real" / "dangling.vantrel");
  ASSERT_TRUE(save_project(test::two_page_project(), dir / "real" / "dangling.vantrel"));
  EXPECT_TRUE(fs::is_symlink(dir / "real" / "dangling.vantrel"));
  // symlink_status does not follow links, so this shows that later.vantrel is itself a file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "real" / "later.vantrel")));
  // A link to a FIFO or a folder is replaced itself: what it names is never renamed over.
  ASSERT_EQ(::mkfifo((dir / "real" / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", dir / "real" / "to-pipe.vantrel");
  // Relative links resolve from the folder that holds them, so this one names the links folder
  // beside real.
  fs::create_symlink("../links", dir / "real" / "to-folder.vantrel");
  for (const char* link : {"to-pipe.vantrel", "to-folder.vantrel"}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(save_project(test::two_page_project(), dir / "real" / link));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "real" / link)));
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "real" / "pipe")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "links")));
}

TEST(SaveProject, TemporaryNameBesideTheTarget) {
  auto check = [](const fs::path& target, const std::string& folder, const std::string& stem) {
    // The temporary file has to be in the target's own folder, since a rename cannot cross file
    // systems. Its name is a stem made from the target's name plus 36 characters: comic.vantrel
    // gives a 19-character stem and 55 in all.
    fs::path temp = temporary_save_path(target);
    EXPECT_EQ(temp.parent_path().string(), folder);
    std::string name = temp.filename().string();
    EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
    EXPECT_EQ(name.size(), stem.size() + 36);
  };
  check("/a/b/My Comic.vantrel", "/a/b", ".My Comic.vantrel.tmp_");
  // A bare file name gives the folder "." and not an empty path.
  check("comic.vantrel", ".", ".comic.vantrel.tmp_");
  // The bytes 0xff and 0xfe cannot occur in UTF-8, so the stem falls back to a fixed word. The
  // path below, which ends in a slash, has no file name and gets the same fallback.
  check("/a/\xff\xfe.vantrel", "/a", ".project.tmp_");
  check("/a/b/", "/a/b", ".project.tmp_");
  // The same target gives a different name on each call, which keeps simultaneous saves apart.
  EXPECT_NE(temporary_save_path("x"), temporary_save_path("x"));
}

TEST(SaveProject, ConcurrentSavesToOneTargetNeverShareATemporaryFile) {
  fs::path dir = test::scratch_dir("save-threads");
  fs::path target = dir / "p.vantrel";
  ComicProject a = test::two_page_project(), b = test::two_page_project();
  b.title = "B";
  // Each thread writes only its own flag, and both are read after the joins, so no lock is needed.
  bool ok_a = false, ok_b = false;
  std::thread ta([&] {
    for (int i = 0; i < 10; ++i) ok_a = static_cast<bool>(save_project(a, target));
  });
  std::thread tb([&] {
    for (int i = 0; i < 10; ++i) ok_b = static_cast<bool>(save_project(b, target));
  });
  ta.join();
  tb.join();
  EXPECT_TRUE(ok_a && ok_b);
  auto opened = open_project(target);
  ASSERT_TRUE(opened);
  // Either thread may finish last, so both titles are right; what counts is that the file opens as
  // one whole project.
  EXPECT_TRUE(opened->project.title == "Two Pages" || opened->project.title == "B");
  EXPECT_EQ(folder_listing(dir), std::vector<std::string>{"p.vantrel"});
}

// Each entry's content, in archive order, read back with libzip.
std::vector<std::pair<std::string, std::string>> entry_contents(const fs::path& path) {
  std::vector<std::pair<std::string, std::string>> out;
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  EXPECT_NE(z, nullptr) << err;
  // EXPECT_NE lets the function go on, and the ASSERT macros cannot be used in a function that
  // returns a value, so a null archive has to be handled here.
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    EXPECT_NE(f, nullptr);
    if (f) {
      // zip_fread returns the number of bytes read or -1, so one comparison catches both short
      // reads and errors.
      EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size));
      zip_fclose(f);
    }
    // The name is copied into a string while the archive that owns it is still open.
    out.emplace_back(st.name, std::move(data));
  }
  zip_close(z);
  return out;
}

TEST(SaveProject, PhotosDeflatedInParallelGiveTheArchiveLibzipWritesAlone) {
  // Many photos of several kinds (noise, and runs that compress well), over more pages than cores.
  ComicProject project = test::two_page_project();
  for (int n = 0; n < 40; ++n) {
    ComicPage page = ComicPage::create(static_cast<std::uint64_t>(n + 3));
    for (int k = 0; k < 2; ++k) {
      ComicElement panel = ComicElement::create(ElementKind::Panel, {100.0 + 50 * k, 100});
      // Mixes the two kinds across pages: for n = 2, the first panel is noise and the second is a
      // run of 31,000 bytes of value 2.
      if ((n + k) % 3 == 0) {
        panel.set_image(ImageData(std::vector<std::uint8_t>(30'000 + 500 * n, static_cast<std::uint8_t>(n))));
      } else {
        // The seed 100 + 2n + k is different for every panel, so no two noise photos come from the
        // same sequence.
        panel.set_image(test::random_photo(20'000 + 1000 * n, static_cast<unsigned>(100 + 2 * n + k)));
      }
      page.elements.push_back(panel);
    }
    project.pages.push_back(page);
  }
  fs::path dir = test::scratch_dir("save-parallel");
  const fs::path target = dir / "many.vantrel";
  ASSERT_TRUE(save_project(project, target));

  // Reopened: the same project, every photo's bytes included.
  auto opened = open_project(target);
  ASSERT_TRUE(opened) << opened.error();
  ComicProject expected = test::with_asset_paths(project);
  expected.formatVersion = 2;
  EXPECT_EQ(opened->project, expected);

  // libzip deflating the same entries alone, with the same fixed time and attributes, writes the
  // same bytes.
  const auto entries = entry_contents(target);
  // Two JSON copies, the 2 photos of the starting project and 40 pages with 2 photos each: 2 + 2 +
  // 80 = 84.
  ASSERT_EQ(entries.size(), 2u + 82u);
  const fs::path reference = dir / "reference.zip";
  {
    int err = 0;
    zip_t* z = zip_open(reference.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
      // libzip does not copy this buffer and reads it only in zip_close, so entries must stay
      // alive and unchanged until then.
      zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
      const auto i = static_cast<zip_uint64_t>(zip_file_add(z, name.c_str(), src, 0));
      zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 6);
      zip_file_set_dostime(z, i, 0x0000, 0x0021, 0);
      zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    // The compressing and writing happen in this call, so the reference file can be read only
    // after it.
    ASSERT_EQ(zip_close(z), 0);
  }
  // A plain boolean, so that a mismatch does not print both archives.
  EXPECT_TRUE(test::read_file(target) == test::read_file(reference));

  // Other readers accept it.
  if (test::tool_available("unzip")) {
    auto check = test::run_tool("unzip -t " + test::shell_quote(target.string()));
    EXPECT_EQ(check.status, 0) << check.output;
  }
  if (test::tool_available("python3")) {
    // testzip returns the first bad entry's name or None, which the script turns into exit status
    // 1 or 0.
    auto check = test::run_tool("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                "sys.exit(1 if z.testzip() else 0)\" " + test::shell_quote(target.string()));
    EXPECT_EQ(check.status, 0) << check.output;
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Running out of memory at any point of a save or an open is a failure value, never an exception:
// the old file stays whole, no temporary file is left, and an open never leaves out a photo.
TEST(ProjectFileMemory, EveryFailedAllocationOfASaveIsAFailureThatLeavesTheOldFile) {
  namespace fs = std::filesystem;
  const fs::path dir = test::scratch_dir("save-out-of-memory");
  const fs::path target = dir / "comic.vantrel";
  ComicProject old = test::two_page_project();
  old.title = "Old";
  ASSERT_TRUE(save_project(old, target));
  // Keeps the title "Two Pages", which tells the new file from the one titled "Old".
  const ComicProject changed = test::two_page_project();
  std::size_t failures = 0;
  std::string before = test::read_file(target);
  const std::size_t runs = test::sweep_allocation_failures(
      [] {},
      [&] {
        Status saved = save_project(changed, target);
        if (!saved) {
          ++failures;
          EXPECT_EQ(saved.error(), "Out of memory");
        }
      },
      [&](bool) {
        // Counts the folder's entries; the single one allowed is the target.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary file
        const std::string now = test::read_file(target);
        // Two outcomes are allowed: the bytes from before this run, or a complete new file that
        // opens with the new title.
        if (now != before) {
          EXPECT_EQ(open_project(target)->project.title, changed.title);  // the new file, whole
        }
        // A run may have replaced the file, so the next one is compared with what this one left.
        before = now;
      });
  // Without a lower bound the test would also pass if no save had ever failed.
  EXPECT_GT(failures, 10u);
  EXPECT_GT(runs, failures);
}

TEST(ProjectFileMemory, EveryFailedAllocationOfAnOpenFailsItWholeNeverDroppingAPhoto) {
  const std::filesystem::path dir = test::scratch_dir("open-out-of-memory");
  const ComicProject project = test::two_page_project();
  const std::filesystem::path file = dir / "comic.vantrel";
  // Saved outside the callbacks, so the sweep works on a file known to be complete.
  ASSERT_TRUE(save_project(project, file));
  std::size_t failures = 0;
  test::sweep_allocation_failures(
      [] {},
      [&] {
        Result<OpenedProject> opened = open_project(file);
        if (!opened) {
          ++failures;
          EXPECT_EQ(opened.error(), "Out of memory");
          // A failed result holds no project, so the checks below must not run.
          return;
        }
        // Reached only when the open succeeded. A photo dropped for lack of memory would be
        // counted here, so success has to mean that both photos were read.
        EXPECT_EQ(opened->unread_photos, 0);
        EXPECT_EQ(opened->project.pages.size(), project.pages.size());
      },
      [](bool) {});
  EXPECT_GT(failures, 10u);
}

}  // namespace
}  // namespace vantrel
