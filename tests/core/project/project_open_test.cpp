/*
 * Exercises open_project on what a path may turn out to be: a project archive, a folder, a plain
 * JSON document, a .cbz comic or something that is no project. The tests build an input, open it,
 * and compare the resulting project, source kind and unread photo count, or the error text.
 * Trouble with the document fails the open or leads to the recovery copy, while a photo that
 * cannot be read leaves its element with a path and no image. The last tests add read limits,
 * damage and several reading threads, and expect one thread and many to agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "model/document_json.h"
#include "project/project_file.h"
#include "project_test_fixtures.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::ZipEntryFixture;

bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// One element naming a photo by `path`, in a one-page project.
ComicProject project_naming(const std::string& path) {
  ComicProject p = test::two_page_project();
  for (auto& page : p.pages)
    for (auto& e : page.elements) {
      e.imageData.reset();
      e.imageStoragePath.reset();
    }
  p.pages[0].elements[0].imageStoragePath = path;
  return p;
}

std::string bytes_text(const ImageData& d) { return std::string(reinterpret_cast<const char*>(d.data()), d.size()); }

TEST(OpenArchive, RecoveryCopyWhenDocumentIsMissingOrUnreadable) {
  fs::path dir = test::scratch_dir("open-recovery");
  const std::string json = write_document_json(project_naming("Assets/x.image"));
  test::write_zip(dir / "missing.vantrel", {{"Recovery/document.json", json}, {"Assets/x.image", "PHOTO"}});
  // Stored, then one byte changed: the checksum fails.
  test::write_zip(dir / "crc.vantrel", {{"document.json", json, true}, {"Recovery/document.json", json}});
  std::string damaged = test::read_file(dir / "crc.vantrel");
  // Stored content appears verbatim in the file, which is why the title key can be found; the
  // first hit is in document.json, written before the deflated recovery copy. Offset 2 is the i of
  // title, and 0x69 ^ 0x01 = 0x68 makes it thtle. That is still valid JSON syntax, so it takes the
  // checksum to give the damage away.
  damaged[damaged.find("\"title\"") + 2] ^= 0x01;
  test::write_file(dir / "crc.vantrel", damaged);
  test::save_corpus("project_archive", "crc-damaged", damaged);

  for (const char* name : {"missing.vantrel", "crc.vantrel"}) {
    SCOPED_TRACE(name);
    auto opened = open_project(dir / name);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->project.title, "Two Pages");
  }
  EXPECT_EQ(bytes_text(*open_project(dir / "missing.vantrel")->project.pages[0].elements[0].imageData), "PHOTO");
}

TEST(OpenArchive, ErrorTexts) {
  fs::path dir = test::scratch_dir("open-errors");
  const std::string json = write_document_json(project_naming("Assets/x.image"));
  test::write_zip(dir / "broken.vantrel", {{"document.json", "{\"formatVersion\": 2,"}, {"Recovery/document.json", json}});
  test::write_zip(dir / "none.vantrel", {{"Assets/x.image", "PHOTO"}});
  // A lone 0xE9 byte is Latin-1 and not valid UTF-8. That makes document.json unreadable, not
  // corrupt, so the recovery copy is looked for, and its absence is what the error names.
  test::write_zip(dir / "latin1.vantrel", {{"document.json", "{\"title\": \"\xe9\"}"}});
  // The first two bytes are PK, which sends the file to the zip reader instead of the JSON parser.
  test::write_file(dir / "notzip.vantrel", "PK but nothing else");
  struct Case {
    const char* file;
    const char* error;  // exact, or a prefix when it ends in ": "
  };
  const Case cases[] = {
      {"broken.vantrel", "Corrupt document.json: "},  // a sound recovery copy is not tried
      {"none.vantrel", "Missing Recovery/document.json: No such file"},
      {"latin1.vantrel", "Missing Recovery/document.json: No such file"},
      {"notzip.vantrel", "Invalid zip archive: Not a zip archive"},
      {"nothing-here.vantrel", "Cannot open project: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto opened = open_project(dir / c.file);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(starts_with(opened.error(), c.error)) << opened.error();
  }
  // Reading the entry directly shows the error that open_project replaces when it goes on to the
  // recovery copy. The second read shows that entry names are matched with case.
  auto archive = ZipReader::open_file(dir / "latin1.vantrel", {"", ""});
  ASSERT_TRUE(archive);
  EXPECT_EQ(read_archive_entry(*archive, "document.json").error(), "Read document.json error: text is not valid UTF-8");
  EXPECT_TRUE(starts_with(read_archive_entry(*archive, "Document.json").error(), "Missing Document.json: "));
}

TEST(OpenArchive, AssetsMatchByLastNamePartLaterEntryWins) {
  fs::path dir = test::scratch_dir("open-assets");
  ComicProject p = project_naming("Assets/x.image");
  p.pages[0].elements[1].imageStoragePath = "somewhere/else/x.image";  // same key: shares the bytes
  p.pages[1].elements[0].imageStoragePath = "Assets/absent.image";
  const std::string json = write_document_json(p);
  // The key x.image has two matches under Assets/, and NEW comes later than OLD. The directory
  // entry, the lower-case assets/ and the Other/ folder are there to be passed over.
  test::write_zip(dir / "p.vantrel", {{"document.json", json},
                                      {"Assets/old/x.image", "OLD"},
                                      {"Assets/x/", ""},
                                      {"assets/x.image", "WRONG CASE"},
                                      {"Assets/new/x.image", "NEW"},
                                      {"Other/absent.image", "NOT AN ASSET"}});
  auto opened = open_project(dir / "p.vantrel");
  ASSERT_TRUE(opened) << opened.error();
  const auto& page = opened->project.pages[0];
  EXPECT_EQ(bytes_text(*page.elements[0].imageData), "NEW");
  EXPECT_EQ(page.elements[0].imageData->identity(), page.elements[1].imageData->identity());
  EXPECT_EQ(page.elements[0].imageStoragePath, "Assets/x.image");
  const auto& missing = opened->project.pages[1].elements[0];
  EXPECT_FALSE(missing.imageData);
  EXPECT_EQ(missing.imageStoragePath, "Assets/absent.image");
  EXPECT_EQ(opened->unread_photos, 1);
}

TEST(OpenArchive, OnlyAVantrelFileBecomesTheSaveTarget) {
  fs::path dir = test::scratch_dir("open-target");
  for (auto [name, target] : {std::pair{"a.vantrel", true}, std::pair{"b.VANTREL", true}, std::pair{"c.zip", false},
                              std::pair{"d", false}}) {
    SCOPED_TRACE(name);
    // All four files have the same content; the name decides only whether the project may be saved
    // back in place, not how it is read.
    ASSERT_TRUE(save_project(test::two_page_project(), dir / name));
    auto opened = open_project(dir / name);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->source, ProjectSource::Archive);
    EXPECT_EQ(opened->is_save_target, target);
  }
}

TEST(OpenProject, RepeatedElementIdsGetFreshOnesSoTheProjectSaves) {
  fs::path dir = test::scratch_dir("open-dup-ids");
  ComicProject p = test::two_page_project();
  p.pages[1].elements[0].id = p.pages[0].elements[0].id;
  // Copied out because p is overwritten below. The first holder in page order keeps its id and the
  // later one gets a new one.
  const ElementId first = p.pages[0].elements[0].id;
  test::write_file(dir / "doc.json", write_document_json(p));
  auto opened = open_project(dir / "doc.json");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->project.pages[0].elements[0].id, first);
  EXPECT_NE(opened->project.pages[1].elements[0].id, first);
  p = opened->project;
  // Reading JSON brought in no images; giving each element one makes the save write photos for all
  // the ids, where a repeated id would collide.
  for (auto& page : p.pages)
    for (auto& e : page.elements) e.imageData = test::random_photo(10, 3);
  EXPECT_TRUE(save_project(p, dir / "saved.vantrel"));
}

TEST(OpenPlainJson, ReadsNoImagesAndIsNotASaveTarget) {
  fs::path dir = test::scratch_dir("open-json");
  ComicProject p = project_naming("photo.png");
  // The named file does exist beside the document, so a missing image shows that it was not read
  // rather than not found.
  test::write_file(dir / "photo.png", "PNG BYTES");
  test::write_file(dir / "doc.json", write_document_json(p));
  auto opened = open_project(dir / "doc.json");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->source, ProjectSource::PlainJson);
  EXPECT_FALSE(opened->is_save_target);
  EXPECT_FALSE(opened->project.pages[0].elements[0].imageData);
  EXPECT_EQ(opened->project, p);

  // Short files and a .cbz without "PK" are plain JSON.
  test::write_file(dir / "empty.vantrel", "");
  test::write_file(dir / "one.vantrel", "P");
  test::write_file(dir / "fake.cbz", "not a zip");
  for (const char* name : {"empty.vantrel", "one.vantrel", "fake.cbz"}) {
    SCOPED_TRACE(name);
    auto r = open_project(dir / name);
    ASSERT_FALSE(r);
    EXPECT_TRUE(starts_with(r.error(), "Invalid document JSON: ")) << r.error();
  }
}

TEST(OpenProject, ZipWithCbzExtensionInAnyCaseGoesToTheComicImport) {
  fs::path dir = test::scratch_dir("open-cbz");
  // The content would open as a project if it were treated as one, so the .CBZ extension has to be
  // what diverts it.
  test::write_zip(dir / "book.CBZ", {{"document.json", write_document_json(test::two_page_project())}});
  auto r = open_project(dir / "book.CBZ");
  // Whatever the importer makes of it, it is not read as a project archive.
  if (r) {
    EXPECT_EQ(r->source, ProjectSource::ComicArchive);
    EXPECT_FALSE(r->is_save_target);
  } else {
    EXPECT_FALSE(starts_with(r.error(), "Missing") || starts_with(r.error(), "Corrupt")) << r.error();
  }
  EXPECT_TRUE(has_cbz_extension("a/b.cBz"));
  EXPECT_FALSE(has_cbz_extension("a/b.cbzz"));
  EXPECT_FALSE(has_cbz_extension("a/cbz"));
}

TEST(OpenProject, ANonRegularFileIsRefusedWithItsOwnText) {
  fs::path dir = test::scratch_dir("open-fifo");
  // No one opens the writing end, so an ordinary blocking open for reading would hang here; the
  // file type has to be found out without waiting.
  ASSERT_EQ(::mkfifo((dir / "pipe.vantrel").c_str(), 0644), 0);
  // A stale errno from some earlier call must not leak into the message.
  errno = EACCES;
  auto r = open_project(dir / "pipe.vantrel");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Cannot open project: not a regular file");
  // Set again because the first open may have changed it; a leaked value would make the message
  // end in the system's text for EACCES.
  errno = EACCES;
  auto archive = ZipReader::open_file(dir / "pipe.vantrel", {"Cannot open zip: ", "Invalid zip archive: "});
  ASSERT_FALSE(archive);
  EXPECT_EQ(archive.error(), "Cannot open zip: not a regular file");
}

TEST(OpenFolder, FullRelativePathsInsideTheFolderOnly) {
  fs::path root = test::scratch_dir("open-folder");
  fs::path dir = root / "project";
  fs::create_directories(dir / "Assets");
  test::write_file(root / "outside.png", "SECRET");
  test::write_file(dir / "Assets" / "in.png", "INSIDE");
  // A decoy with the same last name part: a folder matches the full relative path, where an
  // archive would go by the last part.
  test::write_file(dir / "in.png", "WRONG ONE");
  // The link's own path stays inside the folder and its target does not, so checking the text of
  // the path is not enough.
  fs::create_symlink(root / "outside.png", dir / "Assets" / "link.png");
  ASSERT_EQ(::mkfifo((dir / "Assets" / "fifo.png").c_str(), 0644), 0);

  // Only the first path may be read. The others are an absolute path, two ways of climbing out, a
  // backslash path, a drive letter, a link that leads out, a pipe and a directory.
  const std::vector<std::string> paths = {"Assets/in.png",   (root / "outside.png").string(), "../outside.png",
                                          "Assets/../../outside.png", "Assets\\in.png",  "C:/outside.png",
                                          "Assets/link.png", "Assets/fifo.png",            "Assets"};
  ComicProject p = project_naming("unused");
  ComicElement base = p.pages[0].elements[0];
  p.pages[0].elements.clear();
  for (const auto& path : paths) {
    ComicElement e = base;
    e.id = Uuid::random_v4();
    e.imageStoragePath = path;
    p.pages[0].elements.push_back(e);
  }
  test::write_file(dir / "document.json", write_document_json(p));
  auto opened = open_project(dir);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->source, ProjectSource::Folder);
  EXPECT_FALSE(opened->is_save_target);
  const auto& el = opened->project.pages[0].elements;
  ASSERT_TRUE(el[0].imageData);
  EXPECT_EQ(bytes_text(*el[0].imageData), "INSIDE");
  for (std::size_t i = 1; i < el.size(); ++i) {
    EXPECT_FALSE(el[i].imageData) << paths[i];
    EXPECT_EQ(el[i].imageStoragePath, paths[i]);
  }
  EXPECT_EQ(opened->unread_photos, static_cast<int>(paths.size()) - 1);
}

TEST(OpenFolder, RecoveryCopyAndErrors) {
  fs::path dir = test::scratch_dir("open-folder-errors");
  auto r = open_project(dir);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Missing document.json: No such file or directory");
  fs::create_directories(dir / "Recovery");
  test::write_file(dir / "Recovery" / "document.json", write_document_json(test::two_page_project()));
  ASSERT_TRUE(open_project(dir));
  // A document that exists but does not parse ends the open, even with a sound recovery copy
  // beside it.
  test::write_file(dir / "document.json", "{");
  r = open_project(dir);
  ASSERT_FALSE(r);
  EXPECT_TRUE(starts_with(r.error(), "Corrupt document.json: ")) << r.error();
}

TEST(OpenHostile, OversizedEntriesAreRefusedWithinTheLimits) {
  fs::path dir = test::scratch_dir("open-hostile");
  ProjectReadLimits small;
  small.document_bytes = 64 * 1024;
  small.photo_bytes = 64 * 1024;
  // zeros holds 1,048,576 spaces, sixteen times the 65,536 byte limits. Spaces are valid after a
  // JSON value, so the recovery copy built with them can be refused only for its size.
  const std::string zeros(1 << 20, ' ');  // compresses a thousandfold
  const std::string json = write_document_json(project_naming("Assets/x.image"));
  test::write_zip(dir / "bomb-doc.vantrel", {{"document.json", "{" + zeros}, {"Recovery/document.json", json + zeros}});
  test::write_zip(dir / "bomb-photo.vantrel", {{"document.json", json}, {"Assets/x.image", zeros}});
  test::save_corpus("project_archive", "bomb-photo", test::read_file(dir / "bomb-photo.vantrel"));

  auto r = open_project(dir / "bomb-doc.vantrel", small);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Read Recovery/document.json error: entry is larger than the 65536 bytes limit");
  // An oversized photo costs only that photo; an oversized document, with its recovery copy
  // oversized too, fails the open.
  auto photo = open_project(dir / "bomb-photo.vantrel", small);
  ASSERT_TRUE(photo) << photo.error();
  EXPECT_FALSE(photo->project.pages[0].elements[0].imageData);
  EXPECT_EQ(photo->project.pages[0].elements[0].imageStoragePath, "Assets/x.image");

  // A shared budget bounds what all entries together may inflate to.
  ProjectReadLimits tight;
  // The budget leaves room for the document and then not for a photo that inflates to 1,048,576
  // bytes.
  tight.archive_budget_floor = json.size() + 1000;
  tight.archive_budget_ratio = 1;
  photo = open_project(dir / "bomb-photo.vantrel", tight);
  ASSERT_TRUE(photo) << photo.error();
  EXPECT_FALSE(photo->project.pages[0].elements[0].imageData);
  // Now the document does not fit either. The reader turns to the recovery copy, which this
  // archive lacks, and that is the error reported.
  tight.archive_budget_floor = 100;
  r = open_project(dir / "bomb-photo.vantrel", tight);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Missing Recovery/document.json: No such file");
}

TEST(OpenHostile, HugeDeclaredSizeAndTruncatedArchives) {
  fs::path dir = test::scratch_dir("open-truncated");
  fs::path good = dir / "good.vantrel";
  ASSERT_TRUE(save_project(test::two_page_project(), good));
  const std::string bytes = test::read_file(good);

  // Every central record claims ~4 GiB of content; reads follow the data, not the claim.
  std::string huge = bytes;
  // Offset 24 of a central directory record holds the uncompressed size, little-endian, so these
  // bytes read as 0xFFFFFFF0 = 4,294,967,280. The value stays below 0xFFFFFFFF, which zip64 uses
  // to mark a size kept elsewhere. The search resumes after the signature just found, so the loop
  // moves on.
  for (std::size_t at = huge.find(std::string("PK\x01\x02", 4)); at != std::string::npos;
       at = huge.find(std::string("PK\x01\x02", 4), at + 4))
    huge.replace(at + 24, 4, "\xf0\xff\xff\xff");
  test::write_file(dir / "huge.vantrel", huge);
  test::save_corpus("project_archive", "huge-declared", huge);
  auto r = open_project(dir / "huge.vantrel");
  if (!r) {
    EXPECT_TRUE(starts_with(r.error(), "Invalid zip archive: ") || starts_with(r.error(), "Read ")) << r.error();
  }

  const std::string_view part_texts[] = {"Invalid zip archive: ", "Missing ", "Read ", "Corrupt document.json: ",
                                         "Invalid document JSON: "};
  // The cuts fall inside the first header, at the end of its fixed 30 bytes, in the middle, and at
  // the tail: without a comment the end record has 22 bytes, so dropping 30 removes it whole and
  // dropping 1 leaves it incomplete.
  for (std::size_t cut : {std::size_t{3}, std::size_t{30}, bytes.size() / 4, bytes.size() / 2, bytes.size() - 30,
                          bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    test::write_file(dir / "cut.vantrel", bytes.substr(0, cut));
    auto t = open_project(dir / "cut.vantrel");
    ASSERT_FALSE(t);
    bool known = false;
    for (auto text : part_texts) known |= starts_with(t.error(), text);
    EXPECT_TRUE(known) << t.error();
  }
}

// Opens `path` with one reading thread and with several: the same project, photos and the
// sharing of photos between elements included, or the same error.
void expect_same_with_any_threads(const fs::path& path, ProjectReadLimits limits) {
  limits.max_threads = 1;
  auto one = open_project(path, limits);
  for (unsigned threads : {3u, 8u}) {
    SCOPED_TRACE(threads);
    limits.max_threads = threads;
    auto many = open_project(path, limits);
    ASSERT_EQ(one.ok(), many.ok()) << (one ? many.error() : one.error());
    if (!one) {
      EXPECT_EQ(one.error(), many.error());
      continue;
    }
    EXPECT_EQ(one->project, many->project);
    EXPECT_EQ(one->unread_photos, many->unread_photos);
    std::vector<const void*> a, b;
    for (const auto* opened : {&*one, &*many}) {
      auto& ids = opened == &*one ? a : b;
      for (const auto& page : opened->project.pages)
        for (const auto& e : page.elements) ids.push_back(e.imageData ? e.imageData->identity() : nullptr);
    }
    // Buffer addresses mean nothing across two opens, so the test compares which elements share:
    // {X, X, Y} agrees with {P, P, Q} but not with {P, Q, Q}. Elements without a photo are null
    // and count as equal to each other.
    for (std::size_t i = 0; i < a.size(); ++i)
      for (std::size_t k = 0; k < i; ++k) EXPECT_EQ(a[i] == a[k], b[i] == b[k]) << i << " " << k;
  }
}

TEST(OpenHostile, OneReaderOrManyGiveTheSameProjectOrTheSameError) {
  fs::path dir = test::scratch_dir("open-parallel");
  // Twenty-four photos of mixed sizes, some named twice, some damaged, one absent.
  ComicProject p = project_naming("Assets/p0.image");
  ComicElement base = p.pages[0].elements[0];
  p.pages[0].elements.clear();
  std::vector<test::ZipEntryFixture> assets;
  for (int i = 0; i < 24; ++i) {
    ComicElement e = base;
    e.id = Uuid::random_v4();
    e.imageStoragePath = "Assets/p" + std::to_string(i % 20) + ".image";  // the last four share
    p.pages[i % 2].elements.push_back(e);
    if (i >= 20) continue;
    // Sizes lie between 500 and 90,499 bytes; i = 1 gives 500 + 7,919 = 8,419.
    const ImageData bytes = test::random_photo(static_cast<std::size_t>(500 + (i * 7919) % 90'000), 40 + i);
    const std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The older copy goes in first, so the full one added next is the later entry and wins while
    // it is readable.
    if (i % 5 == 1) assets.push_back({"Assets/old/p" + std::to_string(i) + ".image", data.substr(0, 30'000)});
    // Photos 1, 3, 6, 10, 11, 16 and 17 are stored, so that a changed byte later on lands in plain
    // content. The damage loop repeats this condition and has to stay in step with it.
    assets.push_back({"Assets/p" + std::to_string(i) + ".image", data, i % 5 == 1 || i % 7 == 3});
  }
  ComicElement absent = base;
  absent.id = Uuid::random_v4();
  absent.imageStoragePath = "Assets/none.image";
  p.pages[1].elements.push_back(absent);
  const std::string json = write_document_json(p);
  std::vector<test::ZipEntryFixture> entries = {{"document.json", json}, {"Recovery/document.json", json}};
  entries.insert(entries.end(), assets.begin(), assets.end());
  test::write_zip(dir / "mixed.vantrel", entries);
  // Stored entries damaged in place: the newest of those with an older copy, and more.
  std::string damaged = test::read_file(dir / "mixed.vantrel");
  for (int i = 0; i < 20; ++i) {
    if (!(i % 5 == 1 || i % 7 == 3)) continue;
    // The first hit is the local header, since the central directory comes at the end, and the
    // .image suffix keeps p1 from matching p10. With the smallest stored photo at 8,419 bytes, 200
    // past the start of the name is inside its data.
    const std::size_t name_at = damaged.find("Assets/p" + std::to_string(i) + ".image");
    damaged[name_at + 200] ^= 0x55;  // inside the data that follows the local header
  }
  test::write_file(dir / "damaged.vantrel", damaged);
  test::save_corpus("project_archive", "mixed-damaged", damaged);

  ProjectReadLimits plain;
  ProjectReadLimits small = plain;
  // Splits the photos by size: p16 with 37,204 bytes fits, p6 with 48,014 does not.
  small.photo_bytes = 40'000;
  std::vector<std::pair<std::string, ProjectReadLimits>> runs = {{"plain", plain}, {"small photos", small}};
  // Budgets running out at many points, so that later small photos may still fit what is left.
  for (std::uint64_t left : {0ull, 1'000ull, 70'000ull, 200'000ull, 450'000ull, 700'000ull}) {
    ProjectReadLimits tight = plain;
    // A ratio of 0 keeps the archive's own size from raising the budget, so the floor sets it: two
    // copies of the document plus left.
    tight.archive_budget_ratio = 0;
    tight.archive_budget_floor = 2 * json.size() + left;
    runs.push_back({"budget +" + std::to_string(left), tight});
  }
  for (const char* file : {"mixed.vantrel", "damaged.vantrel"})
    for (const auto& [what, limits] : runs) {
      SCOPED_TRACE(std::string(file) + ", " + what);
      expect_same_with_any_threads(dir / file, limits);
    }

  // Declared sizes that lie, and archives cut short.
  ASSERT_TRUE(save_project(test::two_page_project(), dir / "good.vantrel"));
  const std::string bytes = test::read_file(dir / "good.vantrel");
  std::string huge = bytes;
  for (std::size_t at = huge.find(std::string("PK\x01\x02", 4)); at != std::string::npos;
       at = huge.find(std::string("PK\x01\x02", 4), at + 4))
    huge.replace(at + 24, 4, "\xf0\xff\xff\xff");
  test::write_file(dir / "huge.vantrel", huge);
  expect_same_with_any_threads(dir / "huge.vantrel", plain);
  // These cuts ask only that the thread counts agree; the wording of the errors is checked by the
  // truncation test above.
  for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 30}) {
    SCOPED_TRACE(cut);
    test::write_file(dir / "cut.vantrel", bytes.substr(0, cut));
    expect_same_with_any_threads(dir / "cut.vantrel", plain);
  }
}

}  // namespace
}  // namespace vantrel
