/*
 * Checks the export window from its rows and labels to the files left on the disk. export_view
 * turns the app state into the texts and flags of one frame, so the tests set fields, call it and
 * compare. An export runs in a fixed order: choose_output_and_export asks for a path and hands
 * over a job, the fake services hold that job until run_next_job, and poll_export then takes in
 * the message and updates last_export and status. Holding the job lets a test look at the running
 * state before a page is rendered.
 */
#include "app/views/export_view.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/jobs/background_jobs.h"
#include "app/support/app_fixture.h"

namespace vantrel {
namespace {

// The fonts are loaded once for every export these tests run.
const bridge::Fonts& shared_fonts() {
  // Loaded at the first call, by the first ExportFixture, and kept until the program ends.
  static const bridge::Fonts fonts = bridge::load_fonts();
  return fonts;
}

// An app with fonts, small pages and a scratch folder, for the tests that start an export. Tests
// on the plain AppFixture never get as far as a job.
struct ExportFixture : test::AppFixture {
  std::filesystem::path out = test::scratch_dir("export-window");
  ExportFixture() {
    app.fonts = shared_fonts();
    // Small pages keep the renders quick: 144 x 72 points.
    for (auto& page : app.project.pages) {
      page.width = 144;
      page.height = 72;
    }
  }
  // Runs the held job and lets the frame take in its message.
  void finish_export() {
    // The job must run before the poll, which returns false once nothing more is awaited. A failed
    // ASSERT leaves only this helper, so the calling test would still go on.
    ASSERT_TRUE(services.run_next_job());
    EXPECT_FALSE(poll_export(app));
  }
};

// Width and height from a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::filesystem::path& path) {
  // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type at 4 bytes each,
  // which puts the width at byte 16 and the height at byte 20. The zeroed buffer makes a missing
  // file come out as 0 x 0, so a size check on it fails.
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  auto be32 = [&](int at) {
    // PNG numbers are big-endian: the bytes 00 00 01 2C give 1 << 8 | 44 = 300. The casts keep the
    // shifts unsigned, because a byte promotes to int and a top byte of 128 or more would not fit
    // there after a shift by 24.
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  return {be32(16), be32(20)};
}

// Takes a row of choices of whatever value type and keeps only the labels, in display order, so a
// whole row is compared at once.
template <class T>
std::vector<std::string> labels_of(const std::vector<ExportChoice<T>>& choices) {
  std::vector<std::string> out;
  for (const auto& c : choices) out.push_back(c.label);
  return out;
}

TEST(ExportView, RowsAndButtonsInBothLanguages) {
  test::AppFixture f;
  // The index counts from 0 and the labels from 1, so index 1 appears as "#2" and "第 2 页".
  f.app.current_page = 1;
  const ExportView en = export_view(f.app, false), zh = export_view(f.app, true);
  EXPECT_EQ(en.format_label, "Format:");
  EXPECT_EQ(zh.format_label, "导出格式:");
  EXPECT_EQ(labels_of(en.formats), (std::vector<std::string>{"PDF", "PNG", "JPEG", "CBZ"}));
  EXPECT_TRUE(en.formats[0].selected);  // PDF by default
  EXPECT_EQ(en.pages_label, "Pages:");
  EXPECT_EQ(zh.pages_label, "导出范围:");
  EXPECT_EQ(labels_of(en.pages), (std::vector<std::string>{"All Pages (2)", "Current Page (#2)"}));
  EXPECT_EQ(labels_of(zh.pages), (std::vector<std::string>{"全部 (2 页)", "仅当前页 (第 2 页)"}));
  EXPECT_EQ(en.resolution_label, "Resolution:");
  EXPECT_EQ(zh.resolution_label, "清晰度:");
  EXPECT_EQ(labels_of(en.resolutions), (std::vector<std::string>{"96 DPI", "150 DPI", "300 DPI (Print)", "600 DPI"}));
  EXPECT_EQ(labels_of(zh.resolutions), (std::vector<std::string>{"96 DPI", "150 DPI", "300 DPI（印刷级）", "600 DPI"}));
  EXPECT_TRUE(en.resolutions[2].selected);  // 300 by default
  EXPECT_EQ(en.start_label, "Choose Output & Export");
  EXPECT_EQ(zh.start_label, "选择保存路径并导出");
  EXPECT_EQ(en.close_label, "Close");
  EXPECT_EQ(zh.close_label, "关闭");
  EXPECT_EQ(en.open_file_label, "Open File");
  EXPECT_EQ(zh.open_file_label, "打开文件");
  EXPECT_EQ(en.show_folder_label, "Show in Folder");
  EXPECT_EQ(zh.show_folder_label, "打开所在文件夹");
  EXPECT_TRUE(en.start_enabled);
  EXPECT_FALSE(en.progress);
  EXPECT_FALSE(en.result);
}

TEST(ExportView, ThePagesRowNeedsMoreThanOnePage) {
  test::AppFixture f;
  EXPECT_TRUE(export_view(f.app, false).show_pages);
  // With one page there is nothing to choose, so the row is hidden. Its choices are still filled
  // in, and the second one, the current page, stays selected.
  f.app.project.pages.resize(1);
  f.app.export_current_page_only = true;  // an earlier choice still applies
  const ExportView v = export_view(f.app, false);
  EXPECT_FALSE(v.show_pages);
  EXPECT_TRUE(v.pages[1].selected);
}

TEST(ExportView, TransparencyIsOfferedForPngAndRemembered) {
  test::AppFixture f;
  f.app.export_format = ExportFormat::Png;
  // The stored flag and the offered option are separate. Changing to JPEG takes the label away but
  // leaves this flag set, so the tick is back when PNG is chosen again.
  f.app.export_transparent = true;
  ExportView v = export_view(f.app, true);
  ASSERT_TRUE(v.transparent_label);
  EXPECT_EQ(*v.transparent_label, "导出透明背景（无纸张底色 PNG）");
  EXPECT_EQ(*export_view(f.app, false).transparent_label, "Transparent Background (Alpha PNG)");
  f.app.export_format = ExportFormat::Jpeg;
  EXPECT_FALSE(export_view(f.app, false).transparent_label);
  f.app.export_format = ExportFormat::Png;
  v = export_view(f.app, false);
  EXPECT_TRUE(v.transparent_label);
  EXPECT_TRUE(v.transparent);
}

// The note appears when one export writes several files: PNG or JPEG, more than one page, and all
// pages asked for. PDF and CBZ hold their pages in a single file and get none. The range ends at
// the page count, and the JPEG note uses the .jpg ending.
TEST(ExportView, TheMultiPageNoteNamesTheNumberedFiles) {
  struct Case {
    ExportFormat format;
    std::size_t pages;
    bool current_only;
    bool zh;
    const char* note;  // null: none
  };
  const Case cases[] = {
      {ExportFormat::Png, 2, false, false, "Multi-page PNG saves as *-page-1..2.png"},
      {ExportFormat::Png, 2, false, true, "多页 PNG 将自动输出为 *-page-1..2.png"},
      {ExportFormat::Png, 2, true, false, nullptr},
      {ExportFormat::Png, 1, false, false, nullptr},
      {ExportFormat::Jpeg, 3, false, false, "Multi-page JPEG saves as *-page-1..3.jpg"},
      {ExportFormat::Pdf, 2, false, false, nullptr},
      {ExportFormat::Cbz, 2, false, false, nullptr},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    f.app.project = test::make_test_project(c.pages);
    f.app.export_format = c.format;
    f.app.export_current_page_only = c.current_only;
    const ExportView v = export_view(f.app, c.zh);
    if (c.note) {
      ASSERT_TRUE(v.note);
      EXPECT_EQ(*v.note, c.note);
    } else {
      // The streamed text is evaluated only when the check fails, so an absent note is not
      // dereferenced.
      EXPECT_FALSE(v.note) << *v.note;
    }
  }
}

TEST(ExportView, PreflightCountsEmptyPanelsOfThePagesToExport) {
  test::AppFixture f;
  auto& p1 = f.app.project.pages[0].elements;
  auto& p2 = f.app.project.pages[1].elements;
  // Page 1 has two empty panels and a balloon, which does not count, while page 2's only panel has
  // image data. The three bytes are no real picture; their presence is enough. Page 2 alone
  // therefore gives 0, and all pages give 2 + 0 = 2.
  p1 = {test::make_test_element(ElementKind::Panel, 0), test::make_test_element(ElementKind::Panel, 10),
        test::make_test_element(ElementKind::Balloon, 20)};
  p2 = {test::make_test_element(ElementKind::Panel, 0)};
  p2[0].imageData = ImageData(std::vector<std::uint8_t>{1, 2, 3});
  f.app.current_page = 1;

  f.app.export_current_page_only = true;
  EXPECT_EQ(preflight_empty_panels(f.app), 0u);
  ExportView v = export_view(f.app, false);
  EXPECT_TRUE(v.preflight_passed);
  EXPECT_EQ(v.preflight, "Preflight passed — all panels ready");
  EXPECT_EQ(export_view(f.app, true).preflight, "预检通过 — 所有分镜与文字已就绪");

  f.app.export_current_page_only = false;
  EXPECT_EQ(preflight_empty_panels(f.app), 2u);
  v = export_view(f.app, false);
  EXPECT_FALSE(v.preflight_passed);
  EXPECT_EQ(v.preflight, "Preflight: 2 empty panel(s) without photos (safe to export)");
  EXPECT_EQ(export_view(f.app, true).preflight, "预检提示：待导出页中还有 2 个空分镜格未放照片（不影响导出）");

  // A current page that does not exist counts nothing.
  f.app.export_current_page_only = true;
  f.app.current_page = 9;
  EXPECT_EQ(preflight_empty_panels(f.app), 0u);
}

// The suggested name is the project title with its space turned into an underscore, plus the
// format's extension. JPEG appears as "JPG" in the dialog's filter, unlike its label in the
// window.
TEST(ExportStart, DefaultNameAndTheDialogsOneFilter) {
  struct Case {
    ExportFormat format;
    const char* name;
    const char* filter;
    const char* ext;
  };
  const Case cases[] = {
      {ExportFormat::Pdf, "Rooftop_Express.pdf", "PDF", "pdf"},
      {ExportFormat::Png, "Rooftop_Express.png", "PNG", "png"},
      {ExportFormat::Jpeg, "Rooftop_Express.jpg", "JPG", "jpg"},
      {ExportFormat::Cbz, "Rooftop_Express.cbz", "CBZ", "cbz"},
  };
  for (const Case& c : cases) {
    // Each format gets a fresh app. No answer is queued in save_answers, which the fake dialog
    // treats as a cancel.
    test::AppFixture f;
    f.app.project.title = "Rooftop Express";
    f.app.export_format = c.format;
    EXPECT_EQ(default_export_name(f.app), c.name);
    choose_output_and_export(f.app, false);  // cancelled: nothing else happens
    ASSERT_EQ(f.services.dialog_calls.size(), 1u);
    const auto& request = f.services.dialog_calls.front();
    EXPECT_EQ(request.kind, test::FakeServices::DialogCall::Kind::Save);
    EXPECT_EQ(request.title, "Export Comic");
    EXPECT_EQ(request.suggested_name, c.name);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, c.filter);
    EXPECT_EQ(request.filters[0].extensions, std::vector<std::string>{c.ext});
    // A cancel must not leave the flag set, since a set flag keeps further starts out.
    EXPECT_FALSE(f.app.exporting);
    EXPECT_FALSE(f.app.export_rx);
    EXPECT_TRUE(f.services.jobs.empty());
  }
}

// Follows one export through its states: started, still awaited when polled, a second start turned
// away, finished, and its file opened from the result.
TEST(ExportStart, CurrentPagePngAtTheChosenDpi) {
  ExportFixture f;
  f.app.current_page = 1;
  f.app.export_format = ExportFormat::Png;
  f.app.export_current_page_only = true;
  // A point is 1/72 inch, so the page comes out 144 * 150 / 72 = 300 pixels wide and 72 * 150 / 72
  // = 150 high. png_size reads both back from the written file.
  f.app.export_dpi = 150;
  f.app.last_export = std::string("an old failure");
  f.services.save_answers.push_back(f.out / "page.png");
  choose_output_and_export(f.app, false);
  EXPECT_TRUE(f.app.exporting);
  EXPECT_FALSE(f.app.last_export);  // the old result goes first
  EXPECT_TRUE(f.app.export_rx);
  ExportView v = export_view(f.app, false);
  EXPECT_FALSE(v.start_enabled);
  ASSERT_TRUE(v.progress);
  EXPECT_EQ(*v.progress, "Rendering pages in background...");
  EXPECT_EQ(*export_view(f.app, true).progress, "正在后台渲染高分辨率页面，请稍候...");
  EXPECT_TRUE(poll_export(f.app));  // still awaited: the frame asks for another in 80 ms

  // While it runs a second start is impossible.
  choose_output_and_export(f.app, false);
  // Still one dialog call: the second start is turned away before it asks for a path, not just
  // before it queues a job.
  EXPECT_EQ(f.services.dialog_calls.size(), 1u);
  EXPECT_EQ(f.services.jobs.size(), 1u);

  f.finish_export();
  EXPECT_FALSE(f.app.exporting);
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "Exported 1 (150 DPI)");
  // A view is a snapshot of the app, so it is taken again here; the earlier one would still show
  // the progress line.
  v = export_view(f.app, false);
  EXPECT_TRUE(v.start_enabled);
  EXPECT_FALSE(v.progress);
  ASSERT_TRUE(v.result);
  EXPECT_FALSE(v.result->error);
  EXPECT_EQ(v.result->outcome_line, "Exported pages: 1 (150 DPI)");
  EXPECT_EQ(export_view(f.app, true).result->outcome_line, "已导出页数: 1 (150 DPI)");
  ASSERT_TRUE(v.result->first_file);
  EXPECT_EQ(*v.result->first_file, f.out / "page.png");
  EXPECT_TRUE(v.result->show_folder);
  // 144 x 72 points at 150 DPI.
  EXPECT_EQ(png_size(f.out / "page.png"), std::make_pair(300u, 150u));

  // Both calls take the first file of last_export and go through the fake services, which record
  // the path for the checks below.
  open_exported_file(f.app);
  show_exported_in_folder(f.app);
  EXPECT_EQ(f.services.opened_paths, std::vector<std::filesystem::path>{f.out / "page.png"});
  EXPECT_EQ(f.services.shown_in_folder, std::vector<std::filesystem::path>{f.out / "page.png"});
}

// The chosen path is a stem when several pages are written: "story" gives story-page-1.jpg and
// story-page-2.jpg. With only the current page, "single" becomes single.jpg, without a number.
TEST(ExportStart, AllPagesToNumberedFilesAndAPathWithoutExtension) {
  ExportFixture f;
  f.app.export_format = ExportFormat::Jpeg;
  f.app.export_dpi = 96;
  f.services.save_answers.push_back(f.out / "story");  // no extension typed: JPEG pages take ".jpg"
  choose_output_and_export(f.app, false);
  f.finish_export();
  ASSERT_TRUE(f.app.last_export);
  // last_export is an optional holding either an outcome or an error. &* unwraps the optional for
  // get_if, which returns null for an error, and the ASSERT stops the test before that null is
  // read.
  const auto* outcome = std::get_if<ExportOutcome>(&*f.app.last_export);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->pages, 2u);
  EXPECT_EQ(outcome->dpi, 96u);
  EXPECT_EQ(outcome->files,
            (std::vector<std::filesystem::path>{f.out / "story-page-1.jpg", f.out / "story-page-2.jpg"}));
  for (const auto& file : outcome->files) EXPECT_TRUE(std::filesystem::exists(file)) << file;

  f.services.save_answers.push_back(f.out / "single");
  f.app.export_current_page_only = true;
  // A second start is accepted because finish_export has seen the first one through; its outcome
  // then replaces the old one.
  choose_output_and_export(f.app, false);
  f.finish_export();
  EXPECT_EQ(std::get<ExportOutcome>(*f.app.last_export).files,
            std::vector<std::filesystem::path>{f.out / "single.jpg"});
}

// Pages go to their files in order, so a failure at page 2 leaves page 1's file on the disk.
TEST(ExportStart, AFailureKeepsThePagesWrittenAndShowsTheMessage) {
  ExportFixture f;
  f.app.export_format = ExportFormat::Png;
  f.app.export_dpi = 96;
  // Page 2's file cannot be written: a folder stands in its place.
  std::filesystem::create_directories(f.out / "book-page-2.png");
  f.services.save_answers.push_back(f.out / "book.png");
  // The true given here does not decide the language of the status line, which is checked in
  // English below.
  choose_output_and_export(f.app, true);
  f.finish_export();
  EXPECT_FALSE(f.app.exporting);
  EXPECT_TRUE(std::filesystem::is_regular_file(f.out / "book-page-1.png"));
  const ExportView v = export_view(f.app, false);
  ASSERT_TRUE(v.result && v.result->error);
  // The export's own text, as it came back.
  EXPECT_EQ(v.result->error->rfind("Failed to save PNG: ", 0), 0u) << *v.result->error;
  // Under it, which page failed and what was kept.
  EXPECT_EQ(v.result->failed_page_line, "Page 2 of 2 failed; page 1 was kept.");
  EXPECT_EQ(export_view(f.app, true).result->failed_page_line, "第 2 页（共 2 页）导出失败，前 1 页已保留。");
  // Page 1 is on the disk, yet a result with an error offers no file.
  EXPECT_FALSE(v.result->first_file);
  ASSERT_TRUE(f.app.status);
  EXPECT_EQ(f.app.status->first, "Export failed: " + *v.result->error);
  // With a failure there is no file to open.
  open_exported_file(f.app);
  EXPECT_TRUE(f.services.opened_paths.empty());
}

// A job that ends without its message counts as failed: the flag clears and
// the window and the status line say so.
TEST(ExportStart, AJobThatEndsWithoutItsMessageCountsAsFailed) {
  // Covers a refused thread and a job that was accepted but never ran. In both, the export still
  // counts as running after the start, and it is poll_export that finds out nothing will come.
  for (bool thread_refused : {true, false}) {
    ExportFixture f;
    f.services.refuse_threads = thread_refused;
    f.services.save_answers.push_back(f.out / "lost.pdf");
    choose_output_and_export(f.app, false);
    EXPECT_TRUE(f.app.exporting);
    f.services.jobs.clear();  // the held job is dropped unrun: its sender goes with it
    EXPECT_FALSE(poll_export(f.app));
    // Without this reset the window would stay on its progress line and refuse further starts.
    EXPECT_FALSE(f.app.exporting);
    EXPECT_FALSE(f.app.export_rx);
    const ExportView v = export_view(f.app, false);
    EXPECT_TRUE(v.start_enabled);
    ASSERT_TRUE(v.result && v.result->error);
    // No message arrived, so there is no page number to report.
    EXPECT_FALSE(v.result->failed_page_line);
    ASSERT_TRUE(f.app.status);
    // rfind with position 0 checks only how the text begins; the reason after the prefix is left
    // open.
    EXPECT_EQ(f.app.status->first.rfind("Export failed: ", 0), 0u) << f.app.status->first;
  }
}

// export_open governs the window alone. The result is kept in the app, so an export that ends
// while the window is closed is shown when it opens again. The defaults apply here: PDF, both
// pages, 300 DPI.
TEST(ExportStart, ClosingTheWindowLetsTheExportFinish) {
  ExportFixture f;
  f.app.export_open = true;
  f.services.save_answers.push_back(f.out / "later.pdf");
  choose_output_and_export(f.app, false);
  f.app.export_open = false;
  f.finish_export();
  f.app.export_open = true;
  const ExportView v = export_view(f.app, false);
  ASSERT_TRUE(v.result);
  EXPECT_EQ(v.result->outcome_line, "Exported pages: 2 (300 DPI)");
}

// The kept pages are worked out as the failed page less one, not from the list of files: page 12
// of 12 with an empty list still reads "pages 1–11 were kept". Page 1 gives "no page was written",
// page 2 the singular, and later pages a range. A total of one page, or no page data, gives no
// line.
TEST(ExportResultView, TheFailedPageLineInBothLanguages) {
  struct Case {
    std::optional<ExportPageFailure> failure;
    std::optional<std::string> en, zh;
  };
  const Case cases[] = {
      {ExportPageFailure{1, 4, {}}, "Page 1 of 4 failed; no page was written.",
       "第 1 页（共 4 页）导出失败，未写入任何页面。"},
      {ExportPageFailure{2, 4, {"a-page-1.png"}}, "Page 2 of 4 failed; page 1 was kept.",
       "第 2 页（共 4 页）导出失败，前 1 页已保留。"},
      {ExportPageFailure{3, 4, {"a-page-1.png", "a-page-2.png"}}, "Page 3 of 4 failed; pages 1–2 were kept.",
       "第 3 页（共 4 页）导出失败，前 2 页已保留。"},
      {ExportPageFailure{12, 12, {}}, "Page 12 of 12 failed; pages 1–11 were kept.",
       "第 12 页（共 12 页）导出失败，前 11 页已保留。"},
      {std::nullopt, std::nullopt, std::nullopt},  // one file, a PDF or a CBZ: the error alone
      {ExportPageFailure{1, 1, {}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    f.app.last_export = ExportError("Failed to save PNG: File too large", c.failure);
    for (bool chinese : {false, true}) {
      const ExportView v = export_view(f.app, chinese);
      ASSERT_TRUE(v.result && v.result->error);
      EXPECT_EQ(*v.result->error, "Failed to save PNG: File too large");  // the core's text, unchanged
      EXPECT_EQ(v.result->failed_page_line, chinese ? c.zh : c.en);
    }
  }
}

// The page count and the file list are independent: an outcome with no files still reports 3
// pages. A bare file name can be opened but has no parent folder to show, so only the path
// appears. With two files the first one is used.
TEST(ExportResultView, AnOutcomeWithoutFilesShowsNeitherPathNorButtons) {
  struct Case {
    std::vector<std::filesystem::path> files;
    bool file, folder;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"bare.png"}, true, false},
      {{"/tmp/x/a.png", "/tmp/x/b.png"}, true, true},
  };
  for (const Case& c : cases) {
    test::AppFixture f;
    f.app.last_export = ExportOutcome{c.files, 3, 300};
    const ExportView v = export_view(f.app, false);
    ASSERT_TRUE(v.result);
    EXPECT_EQ(v.result->outcome_line, "Exported pages: 3 (300 DPI)");
    EXPECT_EQ(v.result->first_file.has_value(), c.file);
    EXPECT_EQ(v.result->show_folder, c.folder);
    f.services.launch_fails = true;  // dropped without a message
    open_exported_file(f.app);
    show_exported_in_folder(f.app);
    // The fake records an attempt even when the launch fails, so these counts tell whether a call
    // was made at all.
    EXPECT_EQ(f.services.opened_paths.size(), c.file ? 1u : 0u);
    EXPECT_EQ(f.services.shown_in_folder.size(), c.folder ? 1u : 0u);
    EXPECT_FALSE(f.app.status);
  }
}

}  // namespace
}  // namespace vantrel
