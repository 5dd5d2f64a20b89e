/*
 * Runs real exports into scratch folders and inspects the files. Most tests build a project with
 * `small_page` or take the sample project, call `run` or `export_project`, and read the result
 * back with libpng, TurboJPEG, libzip or qpdf. They pin three things in particular: the names and
 * contents of the files for each format, what remains on disk after a failed render or write, and
 * that the number of workers changes neither the bytes nor the kept files. Tests built on qpdf or
 * on a mounted file system skip themselves without it.
 */
#include "export/export_project.h"

#include <gtest/gtest.h>
#include <png.h>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <turbojpeg.h>
#include <zip.h>
#include <zlib.h>

#include "core/export/external_tools.h"
#include "core/render/render_fixtures.h"
#include "export/jpeg_encoder.h"
#include "image/image_decode.h"
#include "image/photo_cache.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"
#include "project/cbz_import.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::test_fonts;

// A page of w x h points on coloured paper with one small balloon in the middle.
ComicPage small_page(int n, double w = 100, double h = 80, const char* paper = "#3366CC") {
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "Page " + std::to_string(n);
  page.width = w;
  page.height = h;
  page.backgroundHex = paper;
  // Centred by subtracting half of the 30 x 20 size: on a 100 x 80 page it covers x 35 to 65 and y
  // 30 to 50, so the corners show bare paper and the middle shows the balloon.
  ComicElement balloon = test::plain_element(ElementKind::Balloon, {{w / 2 - 15, h / 2 - 10}, {30, 20}});
  balloon.balloonTails = std::vector<ComicBalloonTail>{};
  page.elements.push_back(balloon);
  return page;
}

ComicProject project_of(std::size_t pages) {
  ComicProject project;
  project.title = "Test";
  for (std::size_t i = 0; i < pages; ++i) project.pages.push_back(small_page(static_cast<int>(i + 1)));
  return project;
}

// Exports with the shared test fonts and the default workers. At the default 72 DPI a point is a
// pixel, so a 100 x 80 page gives a 100 x 80 picture.
Result<ExportOutcome> run(const ComicProject& project, const fs::path& path, ExportFormat format,
                          std::uint32_t dpi = 72, bool transparent = false) {
  return export_project(project, ExportSettings{path, dpi, format}, test_fonts(), transparent);
}

// Pixels as 8-bit RGBA, row by row without padding. A width and height of 0 mean the file could
// not be read.
struct PngRead {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
PngRead read_png(const fs::path& path) {
  PngRead out;
  png_image image{};
  // libpng's simplified API refuses an image whose version is not set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

// Decodes to packed RGB, three bytes a pixel, and reports the size through `w` and `h`. The result
// is empty when the header or the data cannot be decoded.
std::vector<std::uint8_t> decode_jpeg(const std::string& bytes, int& w, int& h) {
  tjhandle d = tjInitDecompress();
  int sub = 0, cs = 0;
  std::vector<std::uint8_t> rgb;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (tjDecompressHeader3(d, data, bytes.size(), &w, &h, &sub, &cs) == 0) {
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    // A pitch of 0 tells TurboJPEG that rows follow each other without padding.
    if (tjDecompress2(d, data, bytes.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) != 0) rgb.clear();
  }
  tjDestroy(d);
  return rgb;
}

TEST(ExportProject, PngFilesNamedPerPageAndDpiRaisedTo72) {
  const fs::path dir = test::scratch_dir("export_png");
  // 50 DPI is below the minimum and is raised to 72, which the outcome reports and the 100 x 80
  // pictures confirm.
  auto outcome = run(project_of(3), dir / "story.png", ExportFormat::Png, 50);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome->dpi, 72u);
  EXPECT_EQ(outcome->pages, 3u);
  ASSERT_EQ(outcome->files.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    const fs::path expected = dir / ("story-page-" + std::to_string(n) + ".png");
    EXPECT_EQ(outcome->files[n - 1], expected);
    const PngRead png = read_png(expected);
    EXPECT_EQ(png.width, 100u);
    EXPECT_EQ(png.height, 80u);
  }
  // With several pages the chosen name is only a pattern for the numbered names; with one page,
  // below, it is used as it stands.
  EXPECT_FALSE(fs::exists(dir / "story.png"));

  auto single = run(project_of(1), dir / "one.png", ExportFormat::Png);
  ASSERT_TRUE(single.ok());
  EXPECT_EQ(single->files, std::vector<fs::path>{dir / "one.png"});
  EXPECT_TRUE(fs::exists(dir / "one.png"));
}

TEST(ExportProject, PathWithoutExtensionTakesTheFormatsOwn) {
  const fs::path dir = test::scratch_dir("export_noext");
  auto png = run(project_of(2), dir / "story", ExportFormat::Png);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png->files[0], dir / "story-page-1.png");
  auto jpeg = run(project_of(2), dir / "story", ExportFormat::Jpeg);
  ASSERT_TRUE(jpeg.ok());
  EXPECT_EQ(jpeg->files[1], dir / "story-page-2.jpg");
  auto one = run(project_of(1), dir / "single", ExportFormat::Jpeg);
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->files, std::vector<fs::path>{dir / "single.jpg"});
  auto pdf = run(project_of(1), dir / "book", ExportFormat::Pdf);
  ASSERT_TRUE(pdf.ok());
  EXPECT_EQ(pdf->files, std::vector<fs::path>{dir / "book.pdf"});
  auto cbz = run(project_of(1), dir / "comic", ExportFormat::Cbz);
  ASSERT_TRUE(cbz.ok());
  EXPECT_EQ(cbz->files, std::vector<fs::path>{dir / "comic.cbz"});
  EXPECT_TRUE(fs::exists(dir / "comic.cbz"));
  // The CBZ is written under this temporary name and then renamed, so nothing of it may remain
  // after success.
  EXPECT_FALSE(fs::exists(dir / "comic.cbz.tmp"));
}

TEST(ExportProject, TransparencyOnlyForPng) {
  const fs::path dir = test::scratch_dir("export_transparent");
  ASSERT_TRUE(run(project_of(1), dir / "t.png", ExportFormat::Png, 72, true).ok());
  const PngRead png = read_png(dir / "t.png");
  ASSERT_EQ(png.width, 100u);
  // The top left pixel lies outside the balloon, so with the paper left out it is fully
  // transparent.
  EXPECT_EQ(std::vector<std::uint8_t>(png.rgba.begin(), png.rgba.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  // Row 40, column 50 in a picture 100 wide with 4 bytes a pixel: offset (40 * 100 + 50) * 4 =
  // 16200, inside the white balloon.
  const std::uint8_t* centre = &png.rgba[(40 * 100 + 50) * 4];
  EXPECT_EQ((Rgba8{centre[0], centre[1], centre[2], centre[3]}), (Rgba8{255, 255, 255, 255}));

  // JPEG has no alpha channel, so the same flag must leave the paper in place. The corner is
  // compared with a tolerance of 4 because the format is lossy.
  ASSERT_TRUE(run(project_of(1), dir / "t.jpg", ExportFormat::Jpeg, 72, true).ok());
  int w = 0, h = 0;
  const auto rgb = decode_jpeg(test::read_file(dir / "t.jpg"), w, h);
  ASSERT_EQ(w, 100);
  ASSERT_EQ(h, 80);
  EXPECT_NEAR(rgb[0], 0x33, 4);
  EXPECT_NEAR(rgb[1], 0x66, 4);
  EXPECT_NEAR(rgb[2], 0xCC, 4);
}

TEST(ExportProject, FailureOnPageThreeKeepsPagesOneAndTwo) {
  const fs::path dir = test::scratch_dir("export_fail3");
  ComicProject project = project_of(5);
  project.pages[2].width = 1e6;  // cannot be rasterized
  auto outcome = run(project, dir / "comic.jpg", ExportFormat::Jpeg);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "Pixmap alloc failed");
  EXPECT_TRUE(fs::exists(dir / "comic-page-1.jpg"));
  EXPECT_TRUE(fs::exists(dir / "comic-page-2.jpg"));
  // Pages 4 and 5 could be rendered, yet nothing after the failed page may be left on disk.
  for (int n = 3; n <= 5; ++n) EXPECT_FALSE(fs::exists(dir / ("comic-page-" + std::to_string(n) + ".jpg")));
}

// The file names in a folder, sorted.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportProject, AFailureOnAMiddlePageLeavesExactlyTheEarlierPagesWithAnyWorkers) {
  for (unsigned workers : {1u, 2u, 8u}) {
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, " + std::string(export_format_extension(format)));
      const fs::path dir = test::scratch_dir("export_fail_middle");
      ComicProject project = project_of(9);
      project.pages[4].width = 1e6;  // cannot be rasterized
      project.pages[6].height = 1e6;  // a later failure must not win over the first
      const std::string ext(export_format_extension(format));
      auto outcome = export_project(project, {dir / ("comic." + ext), 72, format}, test_fonts(), false, workers);
      ASSERT_FALSE(outcome.ok());
      EXPECT_EQ(outcome.error(), "Pixmap alloc failed");
      std::vector<std::string> expected;
      for (int n = 1; n <= 4; ++n) expected.push_back("comic-page-" + std::to_string(n) + "." + ext);
      // The exact listing also rules out temporary files and pages that other workers had finished
      // after the failed one.
      EXPECT_EQ(listing(dir), expected);
    }
  }
}

// A project with photos (the sample page) and small pages, so that every path is taken.
ComicProject mixed_project() {
  ComicProject project = project_of(3);
  const ComicPage sample = create_sample_project().pages.at(0);
  project.pages.insert(project.pages.begin() + 1, sample);
  return project;
}

TEST(ExportProject, OneWorkerAndManyWriteTheSameBytesInEveryFormat) {
  const ComicProject project = mixed_project();
  for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Pdf, ExportFormat::Cbz}) {
    const std::string ext(export_format_extension(format));
    SCOPED_TRACE(ext);
    std::vector<std::vector<std::string>> runs;
    for (unsigned workers : {1u, 3u}) {
      const fs::path dir = test::scratch_dir("export_workers");
      auto outcome = export_project(project, {dir / ("comic." + ext), 72, format}, test_fonts(),
                                    format == ExportFormat::Png, workers);
      ASSERT_TRUE(outcome.ok()) << outcome.error();
      std::vector<std::string> files;
      for (const fs::path& f : outcome->files) files.push_back(test::read_file(f));
      EXPECT_EQ(listing(dir).size(), files.size());  // no temporary file is left
      runs.push_back(std::move(files));
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[1], runs[0]);
  }
}

// Makes every write past `bytes` into any file fail ("File too large"), for one scope.
struct FileSizeLimit {
  // The limit and the signal handler belong to the whole process, so they also cover the export's
  // worker threads, and the scope must be left before the test writes files again.
  struct rlimit old {};
  void (*old_handler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limit = old;
    // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise the
    // soft one again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first: with the handler restored while the limit still held, a late
    // write could end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
  }
};

TEST(ExportProject, AWriteFailureLeavesTheEarlierFileAndNoPartialFile) {
  struct Case {
    ExportFormat format;
    const char* name;
    const char* error;
  };
  for (const Case& c : {Case{ExportFormat::Png, "old.png", "Failed to save PNG: File too large"},
                        Case{ExportFormat::Jpeg, "old.jpg", "JPEG encode error: File too large"},
                        Case{ExportFormat::Pdf, "old.pdf", "Failed to write PDF: File too large"}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = test::scratch_dir("export_write_fail");
    test::write_file(dir / c.name, "previous export");
    ComicProject project;
    project.pages.push_back(small_page(1, 400, 400));
    // A result needs some value before the inner scope assigns the real one; this text would show
    // that the export never ran.
    Result<ExportOutcome> outcome = make_error("not run");
    {
      // 64 bytes is less than the picture or the PDF needs, so the write fails after the export
      // has begun.
      FileSizeLimit limit(64);
      outcome = run(project, dir / c.name, c.format);
    }
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.error);
    EXPECT_EQ(test::read_file(dir / c.name), "previous export");
    // The old file alone in the folder shows that the failed write left no other file behind.
    EXPECT_EQ(listing(dir), std::vector<std::string>{c.name});
  }
}

TEST(ExportProject, AWriteFailureOnAMiddlePageKeepsTheEarlierPagesAndThatPagesOldFile) {
  const fs::path dir = test::scratch_dir("export_write_fail_middle");
  ComicProject project = project_of(4);
  project.pages[2] = small_page(3, 2000, 2000);  // a much larger file than the others
  // The sizes of the new files, to put the limit between them.
  const fs::path probe = test::scratch_dir("export_write_fail_probe");
  ASSERT_TRUE(run(project, probe / "comic.png", ExportFormat::Png).ok());
  const auto small = std::max(fs::file_size(probe / "comic-page-1.png"), fs::file_size(probe / "comic-page-2.png"));
  const auto large = fs::file_size(probe / "comic-page-3.png");
  // Demands a wide gap, so the limit halfway between is well clear of both sizes. With 1000 and
  // 9000 bytes it would be 1000 + 8000 / 2 = 5000.
  ASSERT_LT(small * 2, large);

  for (int n = 1; n <= 4; ++n) test::write_file(dir / ("comic-page-" + std::to_string(n) + ".png"), "previous");
  Result<ExportOutcome> outcome = make_error("not run");
  std::optional<ExportPageFailure> failure = ExportPageFailure{9, 9, {}};  // cleared by the call
  {
    FileSizeLimit limit(small + (large - small) / 2);
    outcome = export_project(project, {dir / "comic.png", 72, ExportFormat::Png}, test_fonts(), false, 4, &failure);
  }
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "Failed to save PNG: File too large");
  // Beside the error: the page that failed and the files kept before it.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->failed_page, 3u);
  EXPECT_EQ(failure->page_count, 4u);
  EXPECT_EQ(failure->kept_files, (std::vector<fs::path>{dir / "comic-page-1.png", dir / "comic-page-2.png"}));
  // Pages 1 and 2 were replaced by complete new files, identical to those written without a limit.
  EXPECT_EQ(test::read_file(dir / "comic-page-1.png"), test::read_file(probe / "comic-page-1.png"));
  EXPECT_EQ(test::read_file(dir / "comic-page-2.png"), test::read_file(probe / "comic-page-2.png"));
  EXPECT_EQ(test::read_file(dir / "comic-page-3.png"), "previous");
  // Page 4 is as small as the first two, but it comes after the failed page and so must not
  // replace its old file, even with four workers.
  EXPECT_EQ(test::read_file(dir / "comic-page-4.png"), "previous");
  EXPECT_EQ(listing(dir).size(), 4u);
}

// A disk that fills up keeps the pages a page-by-page export keeps, even though the workers write
// several pages' files at once: a page whose write failed beside later pages' files is tried again
// without them. Needs a small file system of its own (a tmpfs, where the test may mount one).
TEST(ExportProject, AFullDiskKeepsThePagesOneWorkerKeeps) {
  const fs::path dir = test::scratch_dir("export_full_disk");
  // Mounting usually needs root rights, so an ordinary run skips the test.
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=3m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  // Unmounts when the test is left, also through a failed assertion, so the scratch folder does
  // not stay covered by the mount.
  struct Unmount {
    fs::path dir;
    ~Unmount() { ::umount(dir.c_str()); }
  } unmount{dir};
  ComicProject project = create_sample_project();  // about 0.7 MB a page as PNG at 72 DPI
  // Seven more copies at about 0.7 MB come to some 4.9 MB, more than the 3 MB file system holds. A
  // vector may append a copy of its own element, even when it has to grow.
  for (int i = 0; i < 7; ++i) project.pages.push_back(project.pages.front());
  std::vector<std::string> kept_by_one;
  for (unsigned workers : {1u, 8u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    // Empties the mounted folder so both runs start with the same free space.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    auto outcome = export_project(project, {dir / "comic.png", 72, ExportFormat::Png}, test_fonts(), false, workers);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "Failed to save PNG: No space left on device");
    // One worker runs first and sets the list of kept files that eight workers must match.
    if (workers == 1) {
      kept_by_one = listing(dir);
      EXPECT_GE(kept_by_one.size(), 2u);  // the file system holds a few pages
      EXPECT_LT(kept_by_one.size(), project.pages.size());
    } else {
      EXPECT_EQ(listing(dir), kept_by_one);
    }
  }
}

TEST(ExportProject, AnExportOverALinkKeepsTheLinkAndThePermissions) {
  const fs::path dir = test::scratch_dir("export_link");
  fs::create_directories(dir / "real");
  test::write_file(dir / "real" / "cover.jpg", "previous export");
  fs::permissions(dir / "real" / "cover.jpg", fs::perms::owner_read | fs::perms::owner_write);
  // The target is relative, so it is resolved from the folder that holds the link.
  fs::create_symlink("real/cover.jpg", dir / "cover.jpg");
  ASSERT_TRUE(run(project_of(1), dir / "cover.jpg", ExportFormat::Jpeg).ok());
  EXPECT_TRUE(fs::is_symlink(dir / "cover.jpg"));
  // FF D8 opens every JPEG file, so the new picture went through the link into the real file.
  EXPECT_EQ(test::read_file(dir / "real" / "cover.jpg").substr(0, 2), "\xFF\xD8");
  // Owner read and write only, as set before the export: a freshly created file would follow the
  // umask unless the old permissions were carried over.
  EXPECT_EQ(fs::status(dir / "real" / "cover.jpg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(listing(dir / "real"), std::vector<std::string>{"cover.jpg"});
}

TEST(ExportProject, FileErrorsNameTheirCause) {
  const fs::path dir = test::scratch_dir("export_errors");
  // A folder that already has the name of page 2 makes that file impossible to create, while page
  // 1 before it succeeds and stays.
  fs::create_directories(dir / "comic-page-2.jpg");
  auto jpeg = run(project_of(3), dir / "comic.jpg", ExportFormat::Jpeg);
  ASSERT_FALSE(jpeg.ok());
  EXPECT_EQ(jpeg.error(), "Failed to create JPEG: Is a directory");
  EXPECT_TRUE(fs::exists(dir / "comic-page-1.jpg"));

  fs::create_directories(dir / "taken.png");
  EXPECT_EQ(run(project_of(1), dir / "taken.png", ExportFormat::Png).error(), "Failed to save PNG: Is a directory");
  EXPECT_EQ(run(project_of(1), dir / "no" / "x.pdf", ExportFormat::Pdf).error(),
            "Failed to write PDF: No such file or directory");
  EXPECT_EQ(run(project_of(1), dir / "no" / "x.cbz", ExportFormat::Cbz).error(),
            "Failed to create CBZ: No such file or directory");

  // A PDF page that cannot be rendered leaves no file at all.
  ComicProject bad = project_of(2);
  // The first page can be rendered, so a PDF stopped halfway is possible here and must not reach
  // the disk.
  bad.pages[1].height = 1e6;
  EXPECT_EQ(run(bad, dir / "bad.pdf", ExportFormat::Pdf).error(), "Pixmap alloc failed");
  EXPECT_FALSE(fs::exists(dir / "bad.pdf"));
}

// Only numbered page files report where they stopped; one file (a single page, a PDF, a CBZ) and a
// success report nothing.
TEST(ExportProject, TheFailedPageIsReportedForNumberedPageFilesOnly) {
  const fs::path dir = test::scratch_dir("export_page_failure");
  // Folders placed where files would go make the export fail at a chosen page: the first, the
  // third and the only one.
  fs::create_directories(dir / "first-page-1.jpg");
  fs::create_directories(dir / "third-page-3.png");
  fs::create_directories(dir / "one.png");
  ComicProject unrenderable = project_of(3);
  unrenderable.pages[1].height = 1e6;
  struct Case {
    ComicProject project;
    const char* file;
    ExportFormat format;
    std::optional<ExportPageFailure> expected;
  };
  const Case cases[] = {
      {project_of(3), "first.jpg", ExportFormat::Jpeg, ExportPageFailure{1, 3, {}}},
      {project_of(3), "third.png", ExportFormat::Png,
       ExportPageFailure{3, 3, {dir / "third-page-1.png", dir / "third-page-2.png"}}},
      {unrenderable, "drawn.png", ExportFormat::Png, ExportPageFailure{2, 3, {dir / "drawn-page-1.png"}}},
      {project_of(1), "one.png", ExportFormat::Png, std::nullopt},
      {unrenderable, "book.pdf", ExportFormat::Pdf, std::nullopt},
      {unrenderable, "book.cbz", ExportFormat::Cbz, std::nullopt},
      {project_of(2), "fine.png", ExportFormat::Png, std::nullopt},
  };
  for (const Case& c : cases) {
    // Filled with values no case expects, so a case that expects nothing also proves that the call
    // clears it.
    std::optional<ExportPageFailure> failure = ExportPageFailure{9, 9, {}};
    auto outcome = export_project(c.project, {dir / c.file, 72, c.format}, test_fonts(), false, 2, &failure);
    EXPECT_EQ(outcome.ok(), std::string(c.file) == "fine.png") << c.file;
    EXPECT_EQ(failure, c.expected) << c.file;
    if (!failure) continue;
    // The reported files must really be there as files; an entry that is just a name would pass
    // the comparison above.
    for (const fs::path& kept : failure->kept_files) EXPECT_TRUE(fs::is_regular_file(kept)) << kept;
  }
}

TEST(ExportProject, CbzFailureLeavesTheTargetUntouched) {
  const fs::path dir = test::scratch_dir("export_cbz_fail");
  test::write_file(dir / "old.cbz", "previous export");
  ComicProject bad = project_of(3);
  bad.pages[1].width = 1e6;
  EXPECT_EQ(run(bad, dir / "old.cbz", ExportFormat::Cbz).error(), "Pixmap alloc failed");
  EXPECT_EQ(test::read_file(dir / "old.cbz"), "previous export");
  // After a failed page the unfinished archive stays under its temporary name, beside the
  // untouched target.
  EXPECT_TRUE(fs::exists(dir / "old.cbz.tmp"));

  // A target that is a non-empty folder cannot be replaced by the rename.
  fs::create_directories(dir / "folder.cbz" / "inside");
  auto renamed = run(project_of(1), dir / "folder.cbz", ExportFormat::Cbz);
  ASSERT_FALSE(renamed.ok());
  EXPECT_EQ(renamed.error().rfind("CBZ save error: ", 0), 0u) << renamed.error();
  EXPECT_TRUE(fs::exists(dir / "folder.cbz.tmp"));
}

struct ZipEntryInfo {
  std::string name;
  zip_uint16_t method = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Lists the entries in archive order with their method and stored time. Opening checks the
// archive's consistency, and a file that fails it gives an empty list, which the caller's count
// then rejects.
std::vector<ZipEntryInfo> zip_entries(const fs::path& path) {
  std::vector<ZipEntryInfo> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st);
    struct tm tm {};
    localtime_r(&st.mtime, &tm);  // libzip reads the DOS fields as local time
    // `struct tm` counts years from 1900 and months from 0. The name is copied into a string
    // because libzip's pointer ends with the archive.
    out.push_back({st.name, st.comp_method, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min});
  }
  zip_close(za);
  return out;
}

TEST(ExportProject, TwelvePageCbzOpensAgainAsTwelvePages) {
  const fs::path dir = test::scratch_dir("export_cbz12");
  auto outcome = run(project_of(12), dir / "comic.cbz", ExportFormat::Cbz);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome->files, std::vector<fs::path>{dir / "comic.cbz"});
  EXPECT_EQ(outcome->pages, 12u);
  EXPECT_FALSE(fs::exists(dir / "comic.cbz.tmp"));
  const auto entries = zip_entries(dir / "comic.cbz");
  ASSERT_EQ(entries.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    char name[32];
    // Three digits keep sorting by name equal to page order: page-010 comes after page-009, where
    // page-10 would come before page-9.
    std::snprintf(name, sizeof name, "page-%03zu.jpg", i + 1);
    EXPECT_EQ(entries[i].name, name);
    // JPEG data is already compressed, so the entries are stored as they are. The fixed date of 1
    // January 1980, midnight, keeps the archive's bytes independent of when it was made.
    EXPECT_EQ(entries[i].method, ZIP_CM_STORE);
    EXPECT_EQ(entries[i].year, 1980);
    EXPECT_EQ(entries[i].month, 1);
    EXPECT_EQ(entries[i].day, 1);
    EXPECT_EQ(entries[i].hour, 0);
    EXPECT_EQ(entries[i].minute, 0);
  }
  if (test::tool_available("zipinfo")) {
    auto info = test::run_tool("zipinfo -T " + test::shell_quote((dir / "comic.cbz").string()));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("stor 19800101.000000 page-012.jpg"), std::string::npos) << info.output;
  }
  auto reopened = import_cbz(dir / "comic.cbz");
  ASSERT_TRUE(reopened.ok()) << reopened.error();
  // The title comes from the file name without its extension.
  EXPECT_EQ(reopened->title, "comic");
  EXPECT_EQ(reopened->pages.size(), 12u);
  test::save_corpus("cbz_import", "exported12.cbz", test::read_file(dir / "comic.cbz"));
}

// The xref of a qpdf listing: "N/0: uncompressed; offset = ...".
std::vector<int> pdf_object_numbers(const fs::path& pdf) {
  // Runs qpdf on the file and collects the object numbers in the order listed. Each match is at
  // the slash, so the text from the start of that line to the match is the number: `8/0:
  // uncompressed` gives 8.
  auto xref = test::run_tool("qpdf --show-xref " + test::shell_quote(pdf.string()));
  std::vector<int> numbers;
  std::size_t pos = 0;
  while ((pos = xref.output.find("/0: uncompressed", pos)) != std::string::npos) {
    std::size_t start = xref.output.rfind('\n', pos);
    start = start == std::string::npos ? 0 : start + 1;
    numbers.push_back(std::stoi(xref.output.substr(start, pos - start)));
    // Steps past this match, or the search would find it again without end.
    ++pos;
  }
  return numbers;
}

std::string show_object(const fs::path& pdf, int n, const char* extra = "") {
  // `extra` chooses what qpdf prints: without it the object itself, with `--raw-stream-data` the
  // stored stream, with `--filtered-stream-data` the decoded one.
  return test::run_tool("qpdf --show-object=" + std::to_string(n) + " " + extra + " " + test::shell_quote(pdf.string()))
      .output;
}

TEST(ExportProject, TwoPagePdfHoldsObjectsOneToEight) {
  if (!test::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = test::scratch_dir("export_pdf2");
  // Sizes that are whole pixels at 96 DPI: pdftoppm rounds fractional page sizes up, we round to nearest.
  ComicProject project;
  // At 96 DPI a point is 96 / 72 pixels: 99 gives 132, 81 gives 108 and 595.5 gives 794.
  project.pages = {small_page(1, 99, 81), small_page(2, 595.5, 81)};
  auto outcome = run(project, dir / "two.pdf", ExportFormat::Pdf, 96);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  const fs::path pdf = dir / "two.pdf";
  auto check = test::run_tool("qpdf --check " + test::shell_quote(pdf.string()));
  EXPECT_EQ(check.status, 0) << check.output;
  // The catalog and the page tree take 1 and 2. Each page then takes three in a row, for the page,
  // its content and its picture, so page 1 has 3 to 5 and page 2 has 6 to 8.
  EXPECT_EQ(pdf_object_numbers(pdf), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_NE(show_object(pdf, 1).find("/Type /Catalog"), std::string::npos);
  EXPECT_NE(show_object(pdf, 2).find("/Kids [ 3 0 R 6 0 R ]"), std::string::npos) << show_object(pdf, 2);
  EXPECT_NE(show_object(pdf, 3).find("/MediaBox [ 0 0 99 81 ]"), std::string::npos) << show_object(pdf, 3);
  EXPECT_NE(show_object(pdf, 6).find("/MediaBox [ 0 0 595.5 81 ]"), std::string::npos) << show_object(pdf, 6);
  // The content scales the picture, which PDF draws as a unit square, to the page size in points.
  // The resolution therefore appears only in the picture's own pixel size.
  EXPECT_EQ(show_object(pdf, 4, "--raw-stream-data"), "q 99 0 0 81 0 0 cm /Im0 Do Q");
  EXPECT_EQ(show_object(pdf, 7, "--raw-stream-data"), "q 595.5 0 0 81 0 0 cm /Im0 Do Q");
  const std::string picture = show_object(pdf, 8);
  EXPECT_NE(picture.find("/Width 794"), std::string::npos) << picture;
  EXPECT_NE(picture.find("/Height 108"), std::string::npos) << picture;
  EXPECT_NE(picture.find("/ColorSpace /DeviceRGB"), std::string::npos);
  EXPECT_NE(picture.find("/Filter /FlateDecode"), std::string::npos);

  // pdftoppm renders every page to the size of the same page exported as PNG.
  if (!test::tool_available("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_TRUE(run(project, dir / "two.png", ExportFormat::Png, 96).ok());
  auto ppm = test::run_tool("pdftoppm -r 96 -png " + test::shell_quote(pdf.string()) + " " +
                            test::shell_quote((dir / "ppm").string()));
  ASSERT_EQ(ppm.status, 0) << ppm.output;
  for (int n = 1; n <= 2; ++n) {
    const PngRead ours = read_png(dir / ("two-page-" + std::to_string(n) + ".png"));
    const PngRead theirs = read_png(dir / ("ppm-" + std::to_string(n) + ".png"));
    EXPECT_EQ(theirs.width, ours.width) << n;
    EXPECT_EQ(theirs.height, ours.height) << n;
    // The paper colour survives the round trip.
    ASSERT_FALSE(theirs.rgba.empty());
    EXPECT_NEAR(theirs.rgba[0], 0x33, 2);
    EXPECT_NEAR(theirs.rgba[2], 0xCC, 2);
  }
}

TEST(ExportProject, LetterPageAt300DpiAndAnEmptyProject) {
  if (!test::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = test::scratch_dir("export_pdf_letter");
  ComicProject project;
  project.pages.push_back(small_page(1, 612, 792, "#FFFFFF"));
  ASSERT_TRUE(run(project, dir / "letter.pdf", ExportFormat::Pdf, 300).ok());
  const fs::path letter = dir / "letter.pdf";
  EXPECT_EQ(test::run_tool("qpdf --check " + test::shell_quote(letter.string())).status, 0);
  EXPECT_NE(show_object(letter, 3).find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_EQ(show_object(letter, 4, "--raw-stream-data"), "q 612 0 0 792 0 0 cm /Im0 Do Q");
  const std::string picture = show_object(letter, 5);
  // 612 points at 300 DPI are 612 * 300 / 72 = 2550 pixels, and 792 give 3300.
  EXPECT_NE(picture.find("/Width 2550"), std::string::npos);
  EXPECT_NE(picture.find("/Height 3300"), std::string::npos);

  // No pages still makes a valid document: a catalog and a page tree with a count of 0, objects 1
  // and 2 only.
  auto empty = run(ComicProject{}, dir / "empty.pdf", ExportFormat::Pdf);
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty->pages, 1u);
  EXPECT_EQ(empty->files, std::vector<fs::path>{dir / "empty.pdf"});
  const fs::path e = dir / "empty.pdf";
  auto check = test::run_tool("qpdf --check " + test::shell_quote(e.string()));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(show_object(e, 2).find("/Count 0"), std::string::npos);
  EXPECT_EQ(pdf_object_numbers(e), (std::vector<int>{1, 2}));
}

TEST(ExportProject, SamplePagePdfPassesQpdf) {
  if (!test::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = test::scratch_dir("export_sample");
  auto outcome = run(create_sample_project(), dir / "sample.pdf", ExportFormat::Pdf, 72);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  auto check = test::run_tool("qpdf --check " + test::shell_quote((dir / "sample.pdf").string()));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
}

TEST(ExportProject, ThreadsWithOneFontSetWriteIdenticalFiles) {
  const fs::path dir = test::scratch_dir("export_threads");
  const ComicProject project = project_of(2);
  ASSERT_TRUE(run(project, dir / "serial.pdf", ExportFormat::Pdf).ok());
  // All four exports read this one set at once, so a font set that changed while in use could show
  // up as a failure or as differing bytes.
  const FontSet shared = test_fonts().clone();
  std::vector<std::thread> threads;
  // Ints, because each thread writes its own element; `vector<bool>` packs several into one byte,
  // which would be a data race.
  std::vector<int> ok(4, 0);
  for (int i = 0; i < 4; ++i) {
    // `i` is captured by value as the loop changes it while the threads run.
    threads.emplace_back([&, i] {
      ComicProject copy = project;
      auto r = export_project(copy, {dir / ("t" + std::to_string(i) + ".pdf"), 72, ExportFormat::Pdf}, shared, false);
      ok[static_cast<std::size_t>(i)] = r.ok();
    });
  }
  for (auto& t : threads) t.join();
  const std::string serial = test::read_file(dir / "serial.pdf");
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ok[static_cast<std::size_t>(i)]);
    EXPECT_EQ(test::read_file(dir / ("t" + std::to_string(i) + ".pdf")), serial) << i;
  }
}

// Pages large enough for several deflate blocks: each picture decodes (through qpdf) to the rows of
// its page's own render, qpdf finds no fault, and each stream stays within 2 % of the size of one
// zlib stream of the same rows.
TEST(ExportProject, PdfPicturesDeflatedInBlocksDecodeToThePagesPixels) {
  if (!test::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const fs::path dir = test::scratch_dir("export_pdf_blocks");
  ComicProject project = create_sample_project();
  project.pages.push_back(small_page(2, 300, 200));  // one block
  project.pages.push_back(project.pages.front());
  constexpr std::uint32_t kDpi = 150;  // the sample page: 1275 x 1650, six blocks
  const fs::path pdf = dir / "book.pdf";
  ASSERT_TRUE(run(project, pdf, ExportFormat::Pdf, kDpi).ok());
  auto check = test::run_tool("qpdf --check " + test::shell_quote(pdf.string()));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
  for (std::size_t k = 0; k < project.pages.size(); ++k) {
    SCOPED_TRACE("page " + std::to_string(k + 1));
    auto raster = render_page(project.pages[k], kDpi, test_fonts(), false);
    ASSERT_TRUE(raster.ok());
    const std::vector<std::uint8_t> rgb = pixmap_to_rgb(*raster);
    // With three objects a page after the first two, page index k has its picture at 5 + 3k: 5, 8,
    // 11.
    const int picture = static_cast<int>(5 + 3 * k);
    const std::string decoded = show_object(pdf, picture, "--filtered-stream-data");
    // Compared inside EXPECT_TRUE so a mismatch prints two sizes instead of megabytes of pixels.
    EXPECT_TRUE(decoded == std::string(rgb.begin(), rgb.end())) << decoded.size() << " bytes against " << rgb.size();
    std::vector<std::uint8_t> one_stream(compressBound(static_cast<uLong>(rgb.size())));
    uLongf length = static_cast<uLongf>(one_stream.size());
    ASSERT_EQ(compress2(one_stream.data(), &length, rgb.data(), static_cast<uLong>(rgb.size()), 1), Z_OK);
    const std::string stored = show_object(pdf, picture, "--raw-stream-data");
    EXPECT_LE(static_cast<double>(stored.size()), static_cast<double>(length) * 1.02);
    EXPECT_GE(static_cast<double>(stored.size()), static_cast<double>(length) * 0.98);
  }
}

// A photo of its own for a photo panel: a small JPEG whose colours follow `seed`.
ImageData own_photo(int seed) {
  std::vector<std::uint8_t> rgb(160 * 120 * 3);
  // The factor and the offset both depend on `seed`, and the cast wraps at 256, so each photo has
  // its own pattern: byte 7 is 3 for seed 0 and 4 + 11 = 15 for seed 1.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * (seed + 3) / 7 + seed * 11);
  return ImageData(encode_jpeg_rgb(rgb, 160, 120, 90).value());
}

// Twelve pages of four photos of their own, the last page drawing the first page's first photo
// again, through a cache with room for the photos of about one and a half pages: each photo is
// decoded once whatever the format and the workers, the cache never holds more than its budget,
// and the files are those of an export with room for every photo.
TEST(ExportProject, EachPhotoIsDecodedOncePerExportWithinThePhotoBudget) {
  ComicProject project;
  std::vector<ImageData> photos;
  for (int i = 0; i < 48; ++i) photos.push_back(own_photo(i));
  for (int p = 0; p < 12; ++p) {
    ComicPage page = small_page(p + 1, 200, 200);
    for (int i = 0; i < 4; ++i) {
      // A two by two grid: `i` = 3 starts at 100, 100 and ends at 190, inside the 200-point page.
      ComicElement panel = test::plain_element(ElementKind::Panel, {{5.0 + (i % 2) * 95.0, 5.0 + (i / 2) * 95.0}, {90, 90}});
      // Page `p` takes photos 4p to 4p + 3, so 12 pages use all 48 once.
      panel.imageData = photos[static_cast<std::size_t>(p * 4 + i)];
      page.elements.push_back(std::move(panel));
    }
    project.pages.push_back(std::move(page));
  }
  // Element 0 is the page's balloon, so element 1 is the first photo panel. The copy gets an id of
  // its own below, as two elements should not share one.
  ComicElement again = project.pages[0].elements[1];
  again.id = Uuid::random_v4();
  project.pages[11].elements.push_back(again);
  // All the photos have the same size, so the cost of one stands for each. Six of them are one and
  // a half pages of four.
  const std::size_t one_photo = PhotoCache::premultiplied_cost(PhotoRequest{&photos[0], 0, 0, std::nullopt});
  const std::size_t budget = 6 * one_photo;
  for (ExportFormat format : {ExportFormat::Jpeg, ExportFormat::Pdf, ExportFormat::Cbz}) {
    const std::string ext(export_format_extension(format));
    const fs::path roomy_dir = test::scratch_dir("export_photos_once_roomy");
    auto roomy = export_project(project, {roomy_dir / ("comic." + ext), 72, format}, test_fonts(), false);
    ASSERT_TRUE(roomy.ok()) << roomy.error();
    for (unsigned workers : {0u, 1u, 4u}) {
      SCOPED_TRACE(ext + ", " + std::to_string(workers) + " workers");
      const fs::path dir = test::scratch_dir("export_photos_once");
      PhotoCache cache(budget, false);
      // The decode counter runs on across exports, so only the difference belongs to this one.
      const std::uint64_t before = image_decode_counts().total();
      auto outcome = export_project(project, {dir / ("comic." + ext), 72, format}, test_fonts(), false, workers,
                                    nullptr, &cache);
      ASSERT_TRUE(outcome.ok()) << outcome.error();
      // 48 and not 49: the photo drawn again on the last page must come from the cache although
      // ten pages lie in between.
      EXPECT_EQ(image_decode_counts().total() - before, 48u);
      // A peak above two photos shows that the given cache was really used.
      EXPECT_GT(cache.peak_bytes_used(), 2 * one_photo);
      EXPECT_LE(cache.peak_bytes_used(), budget);
      EXPECT_EQ(cache.pinned_count(), 0u);
      ASSERT_EQ(outcome->files.size(), roomy->files.size());
      for (std::size_t i = 0; i < outcome->files.size(); ++i)
        EXPECT_EQ(test::read_file(outcome->files[i]), test::read_file(roomy->files[i])) << outcome->files[i];
    }
  }
}

// A photo drawn last on a slow page and first on a quick one: the quick page's render ends first,
// yet the photo stays until the slow page has drawn it too, so it is decoded once.
TEST(ExportProject, APhotoOfPagesRenderedOutOfOrderIsDecodedOnce) {
  const ImageData shared = own_photo(7);
  ComicElement photo_panel = test::plain_element(ElementKind::Panel, {{5, 5}, {90, 90}});
  photo_panel.imageData = shared;
  ComicProject project;
  ComicPage slow = small_page(1, 1500, 1500);
  ComicElement dots = test::plain_element(ElementKind::Panel, {{0, 0}, {1500, 1500}});
  dots.fillPattern = FillPattern::Halftone;  // many thousand marks before the photo
  dots.strokeHex = "#000000";
  slow.elements.push_back(dots);
  slow.elements.push_back(photo_panel);
  ComicPage quick = small_page(2, 100, 100);
  // Put before the balloon so it is drawn first; on the slow page it comes last, after the dots.
  quick.elements.insert(quick.elements.begin(), photo_panel);
  project.pages = {slow, quick};
  const fs::path dir = test::scratch_dir("export_out_of_order");
  // The order in which two workers finish can vary, so the export is repeated.
  for (int run = 0; run < 3; ++run) {
    const std::uint64_t before = image_decode_counts().total();
    auto outcome = export_project(project, {dir / "comic.jpg", 72, ExportFormat::Jpeg}, test_fonts(), false, 2);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(image_decode_counts().total() - before, 1u) << "run " << run;
  }
}

}  // namespace
}  // namespace vantrel
