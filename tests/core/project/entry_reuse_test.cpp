/*
 * Saves projects through save_project_reusing with records of earlier archives as sources, then
 * checks how many photo entries were copied and whether the file equals, byte for byte, what a
 * save without sources writes. A record comes from open_project or from a previous reusing save,
 * and it finds a photo by the identity of its buffer, not by its bytes. The tests change the
 * photos, the source file or its writer, and the count shows which entries still qualified.
 * fresh_save supplies the reference bytes, so it has to be given the project in the same state as
 * the save under test.
 */
#include "project/entry_reuse.h"

#include <gtest/gtest.h>

#include <random>

#include "model/document_json.h"
#include "project/project_file.h"
#include "project_test_fixtures.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Sources = std::vector<std::shared_ptr<const ArchiveRecord>>;

// Text-like bytes: words of a small vocabulary, so deflate finds matches everywhere.
ImageData compressible_photo(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"ink ", "panel ", "balloon ", "gutter ", "bleed ", "tail ", "halftone "};
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < size) {
    const char* w = kWords[rng() % 7];
    bytes.insert(bytes.end(), w, w + std::char_traits<char>::length(w));
  }
  bytes.resize(size);
  return ImageData(std::move(bytes));
}

// Five photos: two small (their streams are compared whole when an archive is opened), two
// larger than the part of a stream the open compares, one of them compressible, and one more.
ComicProject photo_project() {
  // The base project brings the two small photos; the three added here sit on page index 2, which
  // is where the tests look for them.
  ComicProject p = test::two_page_project();
  ComicPage three = ComicPage::create(3);
  ComicElement big = ComicElement::create(ElementKind::Panel, {50, 50});
  big.set_image(test::random_photo(400'000, 7));
  ComicElement text = ComicElement::create(ElementKind::Panel, {300, 50});
  text.set_image(compressible_photo(600'000, 8));
  ComicElement sticker = ComicElement::create(ElementKind::Sticker, {80, 400});
  sticker.set_image(test::random_photo(300'000, 9));
  three.elements = {big, text, sticker};
  p.pages.push_back(three);
  return p;
}

ImageData& photo_at(ComicProject& p, std::size_t page, std::size_t element) {
  // The element must have a photo: the optional is dereferenced unchecked, and the reference lasts
  // only as long as that element keeps its image.
  return *p.pages[page].elements[element].imageData;
}

// What a save without any source writes for the same project.
std::string fresh_save(const ComicProject& p, const fs::path& dir) {
  const fs::path path = dir / "fresh-reference.vantrel";
  // A function that returns a value cannot use ASSERT_TRUE, so a failed save is recorded here and
  // the function goes on to read the file.
  EXPECT_TRUE(save_project(p, path));
  std::string bytes = test::read_file(path);
  // Removed so that a test listing the directory sees only its own files.
  fs::remove(path);
  return bytes;
}

TEST(EntryReuse, SavesAfterAnOpenCopyTheUnchangedPhotosAndWriteWhatDeflatingWrites) {
  fs::path dir = test::scratch_dir("reuse-chain");
  const fs::path file = dir / "comic.vantrel", recovery = dir / "recovery.vantrel";
  ASSERT_TRUE(save_project(photo_project(), file));
  auto opened = open_project(file);
  ASSERT_TRUE(opened) << opened.error();
  ASSERT_TRUE(opened->archive);
  EXPECT_EQ(opened->archive->entries.size(), 5u);

  // A small edit, one photo replaced, and one photo made an equal copy in a buffer of its own.
  ComicProject edited = opened->project;
  // Moving a frame changes the document only. The next two edits give two photos new buffers,
  // which leaves 5 - 2 = 3 photos that the opened archive's record can match.
  edited.pages[0].elements[1].frame.origin.x += 1;
  edited.pages[1].elements[0].set_image(test::random_photo(5000, 99));
  const ImageData& sticker = photo_at(edited, 2, 2);
  // The right side is built before the assignment drops the image that sticker refers to, so the
  // source bytes are still there while they are copied.
  edited.pages[2].elements[2].imageData = ImageData(sticker.data(), sticker.size());

  // The autosave after the edit copies what it can from the file opened.
  auto autosave = save_project_reusing(edited, recovery, Sources{opened->archive});
  ASSERT_TRUE(autosave) << autosave.error();
  EXPECT_EQ((*autosave)->entries_copied, 3u);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole archives.
  EXPECT_TRUE(test::read_file(recovery) == fresh_save(edited, dir));

  // Ctrl+S onto the opened file: every photo comes from one archive or the other.
  edited.title = "Saved";
  // The target is itself a source here, so its old bytes have to stay readable until the new
  // archive is written. Three photos are in both records and the two with new buffers only in the
  // autosave's, which makes 5.
  auto saved = save_project_reusing(edited, file, Sources{opened->archive, *autosave});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ((*saved)->entries_copied, 5u);
  EXPECT_TRUE(test::read_file(file) == fresh_save(edited, dir));

  // And again onto the file it last wrote, the opened file's record now stale.
  edited.pages[2].elements[0].frame.origin.y += 1;
  // The record returned by the last save covers all five photos by itself; the stale one after it
  // must not get in the way.
  auto again = save_project_reusing(edited, file, Sources{*saved, opened->archive});
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ((*again)->entries_copied, 5u);
  EXPECT_TRUE(test::read_file(file) == fresh_save(edited, dir));
  auto reopened = open_project(file);
  ASSERT_TRUE(reopened) << reopened.error();
  // Opening fills in the photos' storage paths, so the expected project gets the same paths before
  // the comparison.
  EXPECT_EQ(reopened->project, test::with_asset_paths(edited));
}

TEST(EntryReuse, ASourceNoLongerAsRecordedIsNotUsed) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    // Lambdas without captures convert to this pointer, so a case can work only on the file and
    // project passed in.
    void (*change)(const fs::path& file, ComicProject& project);
  };
  const Case cases[] = {
      {"its modification time changed", [](const fs::path& f, ComicProject&) {
         fs::last_write_time(f, fs::last_write_time(f) - 10s);
       }},
      {"rewritten in place with the same bytes", [](const fs::path& f, ComicProject&) {
         const std::string bytes = test::read_file(f);
         test::write_file(f, bytes);
         // The explicit step of 10 seconds makes the time differ even if the rewrite falls within
         // the file system's timestamp granularity.
         fs::last_write_time(f, fs::last_write_time(f) + 10s);
       }},
      {"replaced by a copy of itself", [](const fs::path& f, ComicProject&) {
         // Copy and rename put a different file with equal bytes under the recorded name.
         fs::copy_file(f, f.string() + ".copy");
         fs::rename(f.string() + ".copy", f);
       }},
      {"removed", [](const fs::path& f, ComicProject&) { fs::remove(f); }},
      {"the photos are equal copies of the buffers read", [](const fs::path&, ComicProject& p) {
         // Here the file stays as recorded and the buffers change, so the match fails on the photo
         // side.
         for (ComicPage& page : p.pages)
           for (ComicElement& e : page.elements)
             if (e.imageData) e.imageData = ImageData(e.imageData->data(), e.imageData->size());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = test::scratch_dir("reuse-stale");
    const fs::path file = dir / "comic.vantrel";
    ASSERT_TRUE(save_project(photo_project(), file));
    auto opened = open_project(file);
    ASSERT_TRUE(opened && opened->archive);
    ComicProject project = opened->project;
    c.change(file, project);
    // The output goes to another name, so the source stays as the case left it. The photos are
    // still in memory, which lets the save work even when the source was removed.
    auto written = save_project_reusing(project, dir / "out.vantrel", Sources{opened->archive});
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ((*written)->entries_copied, 0u);
    EXPECT_TRUE(test::read_file(dir / "out.vantrel") == fresh_save(project, dir));
  }
}

TEST(EntryReuse, NothingComesFromOtherWritersFoldersOrPlainJson) {
  fs::path dir = test::scratch_dir("reuse-foreign");
  const ComicProject project = photo_project();
  const std::string json = write_document_json(test::with_asset_paths(project));
  // The same entries deflated by libzip at other levels, and stored.
  for (auto [name, level, store] : {std::tuple{"level1.vantrel", 1u, false}, std::tuple{"level9.vantrel", 9u, false},
                                    std::tuple{"stored.vantrel", 0u, true}}) {
    SCOPED_TRACE(name);
    std::vector<test::ZipEntryFixture> entries = {{"document.json", json}, {"Recovery/document.json", json}};
    for (const ComicPage& page : project.pages)
      for (const ComicElement& e : page.elements)
        if (e.imageData)
          entries.push_back({"Assets/" + e.id.to_string() + ".image",
                             std::string(reinterpret_cast<const char*>(e.imageData->data()), e.imageData->size()),
                             store, level});
    test::write_zip(dir / name, entries);
    auto opened = open_project(dir / name);
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_TRUE(opened->archive);
    // Streams of random bytes may come out the same at any level; the compressible one never does.
    EXPECT_FALSE(opened->archive->find(photo_at(opened->project, 2, 1)));
    if (store) {
      EXPECT_TRUE(opened->archive->entries.empty());
    }
    auto written = save_project_reusing(opened->project, dir / "out.vantrel", Sources{opened->archive});
    ASSERT_TRUE(written) << written.error();
    // For random photos the count depends on how the streams came out, so the test asks only that
    // the recorded entries are copied and the result still equals a fresh save.
    EXPECT_EQ((*written)->entries_copied, opened->archive->entries.size());
    EXPECT_TRUE(test::read_file(dir / "out.vantrel") == fresh_save(opened->project, dir));
  }

  // A folder and a plain JSON document leave no archive to copy from.
  fs::create_directories(dir / "folder" / "Assets");
  test::write_file(dir / "folder" / "document.json", json);
  for (const ComicPage& page : project.pages)
    for (const ComicElement& e : page.elements)
      if (e.imageData)
        test::write_file(dir / "folder" / ("Assets/" + e.id.to_string() + ".image"),
                         {reinterpret_cast<const char*>(e.imageData->data()), e.imageData->size()});
  test::write_file(dir / "plain.json", json);
  for (const char* name : {"folder", "plain.json"}) {
    SCOPED_TRACE(name);
    auto opened = open_project(dir / name);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_FALSE(opened->archive);
  }
}

// Changes the source's modification time once, while the save writes.
struct TouchingOps : SaveFileOps {
  fs::path source;
  bool touched = false;
  int write_at(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    // The flag is set before the time is changed, so a second attempt at the save writes without
    // disturbing the source again.
    if (!touched) {
      touched = true;
      fs::last_write_time(source, fs::last_write_time(source) - std::chrono::seconds(30));
    }
    return SaveFileOps::write_at(fd, offset, bytes);
  }
};

TEST(EntryReuse, ASourceChangedWhileTheSaveReadsItMakesTheSaveStartOverWithoutIt) {
  fs::path dir = test::scratch_dir("reuse-racing");
  const fs::path file = dir / "comic.vantrel";
  ASSERT_TRUE(save_project(photo_project(), file));
  auto opened = open_project(file);
  ASSERT_TRUE(opened && opened->archive);
  TouchingOps ops;
  ops.source = file;
  auto written = save_project_reusing(opened->project, dir / "out.vantrel", Sources{opened->archive}, ops);
  ASSERT_TRUE(written) << written.error();
  EXPECT_TRUE(ops.touched);
  EXPECT_EQ((*written)->entries_copied, 0u);
  EXPECT_TRUE(test::read_file(dir / "out.vantrel") == fresh_save(opened->project, dir));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"comic.vantrel", "out.vantrel"}));  // no temporary file left
}

TEST(EntryReuse, APhotoGoneFromMemoryIsNeverMatchedByANewBufferAtItsAddress) {
  fs::path dir = test::scratch_dir("reuse-identity");
  const fs::path file = dir / "comic.vantrel";
  ASSERT_TRUE(save_project(photo_project(), file));
  std::shared_ptr<const ArchiveRecord> record;
  {
    auto opened = open_project(file);
    ASSERT_TRUE(opened && opened->archive);
    record = opened->archive;
  }  // the photos read are gone; the record holds none of them
  // An expired weak reference is what tells a dead buffer from a new one that the allocator
  // happens to place at the same address.
  for (const auto& [identity, entry] : record->entries) EXPECT_TRUE(entry.buffer.expired());
  // The same seeds give equal bytes in new buffers, some perhaps at old addresses, so a match by
  // address or by content alone would raise the count above 0.
  ComicProject project = photo_project();
  auto written = save_project_reusing(project, dir / "out.vantrel", Sources{record});
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ((*written)->entries_copied, 0u);
}

}  // namespace
}  // namespace vantrel
