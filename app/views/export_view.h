// The Export window's view data (its rows, texts and enabled states, computed
// from EditorApp) and its actions: the preflight count, the default file name,
// starting the export job and opening its result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel {

// One selectable label of a choice row; exactly one of a row is selected.
template <class T>
struct ExportChoice {
  std::string id;  // stable name ("png", "current", "150"): widget id and end-to-end probe
  std::string label;
  T value{};
  bool selected = false;
};

// The last export's result as the window shows it.
struct ExportResultView {
  std::optional<std::string> error;               // the export's own message (danger colour)
  std::optional<std::string> failed_page_line;    // under it: which page of a numbered-page export failed
  std::string outcome_line;                       // "Exported pages: 3 (300 DPI)" (success colour)
  std::optional<std::filesystem::path> first_file;  // with "Open File"
  bool show_folder = false;                       // the first file has a parent folder
};

struct ExportView {
  std::string format_label;
  std::vector<ExportChoice<ExportFormat>> formats;  // PDF, PNG, JPEG, CBZ
  bool show_pages = false;                          // only with more than one page
  std::string pages_label;
  std::vector<ExportChoice<bool>> pages;            // all pages (false), current page (true)
  std::string resolution_label;
  std::vector<ExportChoice<std::uint32_t>> resolutions;
  std::optional<std::string> transparent_label;     // the checkbox, PNG only
  bool transparent = false;
  std::optional<std::string> note;                  // multi-page image file names
  std::string preflight;
  bool preflight_passed = false;                    // success colour, else weak text
  std::optional<std::string> progress;              // the spinner row while exporting
  std::optional<ExportResultView> result;
  std::string open_file_label, show_folder_label;
  std::string start_label, close_label;
  bool start_enabled = true;
};

ExportView export_view(const EditorApp& app, bool chinese);

// Panels without image bytes on the pages to export (the current page alone when
// only it is exported; zero when that page does not exist).
std::size_t preflight_empty_panels(const EditorApp& app);

// "{title made safe}.{extension}", the save dialog's suggested name.
std::string default_export_name(const EditorApp& app);
// The save dialog's one filter: the extension in upper case, holding that extension.
DialogFilter export_dialog_filter(ExportFormat format);

// "Choose Output & Export": asks for the output path and starts the job. Does
// nothing while an export runs or when the dialog is cancelled.
void choose_output_and_export(EditorApp& app, bool chinese);

// "Open File" / "Show in Folder" on the last result's first file; failures are dropped.
void open_exported_file(EditorApp& app);
void show_exported_in_folder(EditorApp& app);

}  // namespace vantrel
