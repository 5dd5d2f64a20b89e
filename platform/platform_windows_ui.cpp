// Windows implementation of the interface services: common item dialogs, the
// Win32 clipboard and ShellExecute for opening files and addresses.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdint>
#include <cwchar>

#include "platform/clipboard_dib.h"
#include "platform/platform.h"

namespace vantrel::platform {

namespace {

// Converts in two calls: the first only measures, the second fills a string of that size. The
// length is passed explicitly, so embedded nulls survive and no terminator is counted: the two
// UTF-8 bytes of "é" give n = 1.
std::wstring widen(const std::string& s) {
  // The conversion call treats a length of 0 as an error, so empty text has to leave early.
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Shared body of the three pickers. Cancelling and every failure look the same to the caller: an
// empty list. COM must already be running on this thread, which ui_init sees to.
std::vector<std::filesystem::path> run_dialog(bool save, const std::string& title,
                                              const std::vector<FileFilter>& filters, bool multiple,
                                              const std::string* suggested) {
  std::vector<std::filesystem::path> out;
  IFileDialog* dialog = nullptr;
  HRESULT hr = CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                save ? IID_IFileSaveDialog : IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog));
  if (FAILED(hr) || !dialog) return out;
  std::vector<std::wstring> names, patterns;
  for (const auto& f : filters) {
    names.push_back(widen(f.name));
    std::wstring pattern;
    // Extensions come without a dot: "png" and "jpg" become "*.png;*.jpg".
    for (const auto& ext : f.extensions) pattern += (pattern.empty() ? L"*." : L";*.") + widen(ext);
    patterns.push_back(pattern);
  }
  // The table only points into names and patterns, so it is built after both are complete. Growing
  // those vectors later could move the strings and leave the pointers stale, and both must live
  // until SetFileTypes has returned.
  std::vector<COMDLG_FILTERSPEC> table;
  for (std::size_t i = 0; i < filters.size(); ++i) table.push_back({names[i].c_str(), patterns[i].c_str()});
  if (!table.empty()) dialog->SetFileTypes(static_cast<UINT>(table.size()), table.data());
  // The dialog appends this extension when the user types a name without one; the first extension
  // of the first filter serves.
  if (save && !filters.empty() && !filters.front().extensions.empty())
    dialog->SetDefaultExtension(widen(filters.front().extensions.front()).c_str());
  dialog->SetTitle(widen(title).c_str());
  if (suggested) dialog->SetFileName(widen(*suggested).c_str());
  DWORD options = 0;
  // The current options are read first so that the dialog's own defaults are kept and flags are
  // only added. FOS_FORCEFILESYSTEM limits the choice to items with a real path, which
  // SIGDN_FILESYSPATH below relies on.
  dialog->GetOptions(&options);
  if (multiple) options |= FOS_ALLOWMULTISELECT;
  dialog->SetOptions(options | FOS_FORCEFILESYSTEM);
  // Show also reports a cancel as a failure, so out then stays empty.
  if (SUCCEEDED(dialog->Show(nullptr))) {
    if (multiple && !save) {
      IShellItemArray* items = nullptr;
      // The downcast holds because with save false the object was requested as
      // IID_IFileOpenDialog.
      if (SUCCEEDED(static_cast<IFileOpenDialog*>(dialog)->GetResults(&items)) && items) {
        DWORD count = 0;
        items->GetCount(&count);
        for (DWORD i = 0; i < count; ++i) {
          IShellItem* item = nullptr;
          PWSTR name = nullptr;
          // An item that yields no path is left out and the rest are still returned. The item is
          // released even when only its name could not be had.
          if (SUCCEEDED(items->GetItemAt(i, &item)) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
            out.emplace_back(name);
            CoTaskMemFree(name);
          }
          if (item) item->Release();
        }
        items->Release();
      }
    } else {
      IShellItem* item = nullptr;
      PWSTR name = nullptr;
      if (SUCCEEDED(dialog->GetResult(&item)) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
        out.emplace_back(name);
        CoTaskMemFree(name);
      }
      if (item) item->Release();
    }
  }
  dialog->Release();
  return out;
}

bool shell_open(const std::wstring& target) {
  auto r = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // The returned handle is really a status number: values above 32 mean success.
  return r > 32;
}

}  // namespace

// The shell dialogs need a single-threaded apartment. A repeated call on the same thread still
// succeeds (S_FALSE), but a thread already in the other apartment kind gets false.
bool ui_init() { return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)); }
void ui_pump_events() {}

std::optional<std::filesystem::path> pick_open_file(const std::string& title, const std::vector<FileFilter>& filters) {
  auto files = run_dialog(false, title, filters, false, nullptr);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::filesystem::path> pick_open_files(const std::string& title, const std::vector<FileFilter>& filters) {
  return run_dialog(false, title, filters, true, nullptr);
}

std::optional<std::filesystem::path> pick_save_file(const std::string& title, const std::vector<FileFilter>& filters,
                                                    const std::string& suggested_name) {
  auto files = run_dialog(true, title, filters, false, &suggested_name);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::optional<ClipboardPixels> clipboard_image() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<ClipboardPixels> out;
  if (HANDLE h = GetClipboardData(CF_DIB)) {
    if (const auto* block = static_cast<const std::uint8_t*>(GlobalLock(h))) {
      // Converted while the block is locked, with the block's size as the bound. The memory stays
      // the clipboard's, so it is unlocked but not freed.
      out = dib_to_rgba(std::span<const std::uint8_t>(block, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

std::optional<std::string> clipboard_text() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* text = static_cast<const wchar_t*>(GlobalLock(h))) {
      // The text need not end within its block: never read past the block.
      out = narrow(std::wstring(text, wcsnlen(text, GlobalSize(h) / sizeof(wchar_t))));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

void set_clipboard_text(const std::string& text) {
  std::wstring wide = widen(text);
  // If another program holds the clipboard, the call gives up silently and the old contents stay.
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  // One more unit than the text, for the terminator that CF_UNICODETEXT requires; empty text still
  // needs two bytes.
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    auto* dst = static_cast<wchar_t*>(GlobalLock(mem));
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, dst);
    GlobalUnlock(mem);
    // On success the system owns the block and it must not be freed here; only a refused block is
    // still ours.
    if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

bool open_with_default_app(const std::filesystem::path& path) { return shell_open(path.wstring()); }

bool show_in_folder(const std::filesystem::path& path) {
  // Made absolute first because the shell needs a full path to build its item list. If that or the
  // selection fails, the parent folder is opened without selecting anything.
  PIDLIST_ABSOLUTE pidl = ILCreateFromPathW(std::filesystem::absolute(path).wstring().c_str());
  if (!pidl) return shell_open(path.parent_path().wstring());
  HRESULT hr = SHOpenFolderAndSelectItems(pidl, 0, nullptr, 0);
  ILFree(pidl);
  return SUCCEEDED(hr) || shell_open(path.parent_path().wstring());
}

bool open_url(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  return shell_open(widen(url));
}

}  // namespace vantrel::platform
