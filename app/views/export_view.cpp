/*
 * Turns the export state in EditorApp into the texts, choices and flags of the Export window, and
 * carries out its clicks. export_view reads a const app and builds a fresh view per call, so
 * nothing has to be kept in step between frames. Format, page scope and DPI come from the app's
 * export fields, page counts from the project, and the result from last_export, which holds either
 * an error or an outcome. choose_output_and_export passes the picked path to start_export; the two
 * open actions read last_export again at the click instead of taking a path from the view.
 */
#include "app/views/export_view.h"

#include <array>
#include <cctype>

#include "app/commands/project_commands.h"
#include "app/jobs/background_jobs.h"
#include "app/views/view_text.h"

namespace vantrel {

namespace {

// The order of the format row. A format left out here gets no choice in the window, even if
// format_name knows it.
constexpr std::array<ExportFormat, 4> kFormatOrder{ExportFormat::Pdf, ExportFormat::Png, ExportFormat::Jpeg,
                                                   ExportFormat::Cbz};
// If app.export_dpi matches none of these, no resolution is marked as selected.
constexpr std::array<std::uint32_t, 4> kDpiChoices{96, 150, 300, 600};

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a format is added. The return after the switch covers values outside the enum.
const char* format_name(ExportFormat format) {
  switch (format) {
    case ExportFormat::Pdf: return "PDF";
    case ExportFormat::Png: return "PNG";
    case ExportFormat::Jpeg: return "JPEG";
    case ExportFormat::Cbz: return "CBZ";
  }
  return "PDF";
}

// Derived from the display name, so "JPEG" gives "jpeg"; renaming a format changes its widget id
// too. The cast to unsigned char is needed because std::tolower is undefined for negative char
// values.
std::string format_id(ExportFormat format) {
  std::string id = format_name(format);
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return id;
}

std::string dpi_label(std::uint32_t dpi, bool chinese) {
  if (dpi == 300) return pick_text(chinese, "300 DPI (Print)", "300 DPI（印刷级）");
  return std::to_string(dpi) + " DPI";
}

// Only Panel elements count; an element of another kind without image data is not reported.
std::size_t empty_panels(const ComicPage& page) {
  std::size_t n = 0;
  for (const auto& e : page.elements)
    if (e.kind == ElementKind::Panel && !e.imageData) ++n;
  return n;
}

// The note on the numbered files of a multi-page image export. JPEG pages take
// their own extension, so their note names it instead of PNG's.
std::optional<std::string> multi_page_note(const EditorApp& app, bool chinese) {
  const std::size_t pages = app.project.pages.size();
  // With one page, or only the current page chosen, the note about numbered names has nothing to
  // announce. Twelve PNG pages give "*-page-1..12.png".
  if (pages <= 1 || app.export_current_page_only) return std::nullopt;
  const std::string count = std::to_string(pages);
  if (app.export_format == ExportFormat::Png)
    return fill_in(
        pick_text(chinese, "Multi-page PNG saves as *-page-1..{}.png", "多页 PNG 将自动输出为 *-page-1..{}.png"),
        count);
  if (app.export_format == ExportFormat::Jpeg)
    return fill_in(
        pick_text(chinese, "Multi-page JPEG saves as *-page-1..{}.jpg", "多页 JPEG 将自动输出为 *-page-1..{}.jpg"),
        count);
  // PDF and CBZ get no note.
  return std::nullopt;
}

// Under the error of a numbered-page export: the page that failed and the pages kept before it.
std::optional<std::string> page_failure_line(const ExportError& error, bool chinese) {
  // failed_page counts from 1, and 0 means no page to name. Rejecting 0 here also keeps the
  // unsigned n - 1 below from wrapping.
  if (!error.page_failure || error.page_failure->page_count <= 1 || error.page_failure->failed_page == 0)
    return std::nullopt;
  const std::size_t n = error.page_failure->failed_page;
  const std::string count = std::to_string(error.page_failure->page_count);
  // Handled apart because the general pattern would claim that pages 1–0 were kept.
  if (n == 1)
    return fill_in(
        pick_text(chinese, "Page 1 of {} failed; no page was written.", "第 1 页（共 {} 页）导出失败，未写入任何页面。"),
        count);
  const char* pattern = pick_text(chinese, "Page {} of {} failed; pages 1–{} were kept.",
                                  "第 {} 页（共 {} 页）导出失败，前 {} 页已保留。");
  // Avoids "pages 1–1" in English. The Chinese pattern states a number of pages, so it already
  // reads correctly for one.
  if (n == 2 && !chinese) pattern = "Page {} of {} failed; page 1 was kept.";
  // Each fill_in call has to fill the first {} still left, so the nesting order is the reading
  // order: failed page, page count, pages kept. Page 4 of 6 gives "Page 4 of 6 failed; pages 1–3
  // were kept."
  return fill_in(fill_in(fill_in(pattern, std::to_string(n)), count), std::to_string(n - 1));
}

ExportResultView result_view(const ExportResult& result, bool chinese) {
  ExportResultView view;
  if (const auto* error = std::get_if<ExportError>(&result)) {
    view.error = error->message;
    view.failed_page_line = page_failure_line(*error, chinese);
    return view;
  }
  // The error case has returned by now. std::get throws if the variant holds another alternative,
  // so a new kind of result needs its own branch above.
  const auto& outcome = std::get<ExportOutcome>(result);
  view.outcome_line = std::string(pick_text(chinese, "Exported pages", "已导出页数")) + ": " +
                      std::to_string(outcome.pages) + " (" + std::to_string(outcome.dpi) + " DPI)";
  if (!outcome.files.empty()) {
    // The first file stands for the whole export. A bare name such as "comic.pdf" has no parent
    // path, so the folder button stays off.
    view.first_file = outcome.files.front();
    view.show_folder = outcome.files.front().has_parent_path();
  }
  return view;
}

// Null when nothing was exported yet or the last export failed. The pointer refers into
// app.last_export, so it must not be kept once that is replaced.
const ExportOutcome* last_outcome(const EditorApp& app) {
  return app.last_export ? std::get_if<ExportOutcome>(&*app.last_export) : nullptr;
}

}  // namespace

std::size_t preflight_empty_panels(const EditorApp& app) {
  if (app.export_current_page_only) {
    const ComicPage* page = app.current_page_ptr();
    return page ? empty_panels(*page) : 0;
  }
  std::size_t n = 0;
  for (const auto& page : app.project.pages) n += empty_panels(page);
  return n;
}

ExportView export_view(const EditorApp& app, bool chinese) {
  ExportView v;
  v.format_label = pick_text(chinese, "Format:", "导出格式:");
  for (ExportFormat f : kFormatOrder) v.formats.push_back({format_id(f), format_name(f), f, app.export_format == f});

  const std::size_t page_count = app.project.pages.size();
  v.show_pages = page_count > 1;
  v.pages_label = pick_text(chinese, "Pages:", "导出范围:");
  // Both page choices are filled even for a single page; show_pages tells the window whether to
  // draw them.
  v.pages.push_back({"all", fill_in(pick_text(chinese, "All Pages ({})", "全部 ({} 页)"), std::to_string(page_count)),
                     false, !app.export_current_page_only});
  v.pages.push_back(
      {"current",
       fill_in(pick_text(chinese, "Current Page (#{})", "仅当前页 (第 {} 页)"), std::to_string(app.current_page + 1)),
       true, app.export_current_page_only});

  v.resolution_label = pick_text(chinese, "Resolution:", "清晰度:");
  for (std::uint32_t dpi : kDpiChoices)
    v.resolutions.push_back({std::to_string(dpi), dpi_label(dpi, chinese), dpi, app.export_dpi == dpi});

  // Only the label depends on PNG. The flag below is copied for every format, so the user's choice
  // survives a change of format and back.
  if (app.export_format == ExportFormat::Png)
    v.transparent_label = pick_text(chinese, "Transparent Background (Alpha PNG)", "导出透明背景（无纸张底色 PNG）");
  v.transparent = app.export_transparent;
  v.note = multi_page_note(app, chinese);

  const std::size_t empty = preflight_empty_panels(app);
  // Empty panels only change the text and its colour; start_enabled below depends on app.exporting
  // alone.
  v.preflight_passed = empty == 0;
  v.preflight = v.preflight_passed
                    ? pick_text(chinese, "Preflight passed — all panels ready", "预检通过 — 所有分镜与文字已就绪")
                    : fill_in(pick_text(chinese, "Preflight: {} empty panel(s) without photos (safe to export)",
                                        "预检提示：待导出页中还有 {} 个空分镜格未放照片（不影响导出）"),
                              std::to_string(empty));

  // Progress and result are set independently, so a result still stored in last_export appears
  // beside the spinner.
  if (app.exporting)
    v.progress = pick_text(chinese, "Rendering pages in background...", "正在后台渲染高分辨率页面，请稍候...");
  if (app.last_export) v.result = result_view(*app.last_export, chinese);
  v.open_file_label = pick_text(chinese, "Open File", "打开文件");
  v.show_folder_label = pick_text(chinese, "Show in Folder", "打开所在文件夹");
  v.start_label = pick_text(chinese, "Choose Output & Export", "选择保存路径并导出");
  v.close_label = pick_text(chinese, "Close", "关闭");
  v.start_enabled = !app.exporting;
  return v;
}

std::string default_export_name(const EditorApp& app) {
  return sanitize_file_stem(app.project.title) + "." + std::string(export_format_extension(app.export_format));
}

// The extension "png" gives a filter named "PNG" that holds "png".
DialogFilter export_dialog_filter(ExportFormat format) {
  std::string ext(export_format_extension(format));
  std::string name = ext;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {name, {ext}};
}

void choose_output_and_export(EditorApp& app, bool chinese) {
  // Checked again here because the button's enabled state was computed earlier, when the view was
  // built.
  if (app.exporting) return;
  std::optional<std::filesystem::path> chosen =
      app.services().pick_save_file(pick_text(chinese, "Export Comic", "导出漫画出版文件"),
                                    {export_dialog_filter(app.export_format)}, default_export_name(app));
  // No value and an empty path both count as cancelled.
  if (!chosen || chosen->empty()) return;
  start_export(app, *chosen);
}

void open_exported_file(EditorApp& app) {
  const ExportOutcome* outcome = last_outcome(app);
  if (outcome && !outcome->files.empty()) (void)app.services().open_path(outcome->files.front());
}

// Repeats the conditions behind show_folder, so a call without a usable parent folder does
// nothing.
void show_exported_in_folder(EditorApp& app) {
  const ExportOutcome* outcome = last_outcome(app);
  if (outcome && !outcome->files.empty() && outcome->files.front().has_parent_path())
    (void)app.services().show_in_folder(outcome->files.front());
}

}  // namespace vantrel
