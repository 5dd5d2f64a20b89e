// Drags from other programs over the main window, on Windows: an OLE drop target
// on the window tells when a drag enters, leaves or drops. A window registered as
// a drop target no longer gets the shell's WM_DROPFILES, which is what GLFW reads
// the dropped files from, so the target hands a drop of files on to the window as
// that same message: the drop stays the toolkit's.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <new>

#include "platform/platform.h"

namespace vantrel::platform {

namespace {

class DragWatch final : public IDropTarget {
 public:
  explicit DragWatch(HWND window) : window_(window) {}

  bool over() const { return over_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *out = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Any drag counts as over the window, whatever it carries; only files can be dropped.
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    over_ = true;
    carries_files_ = data && SUCCEEDED(data->QueryGetData(&files_format()));
    if (effect) *effect = carries_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    if (effect) *effect = carries_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    over_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
    over_ = false;
    bool passed = data && pass_on_files(*data, at);
    if (effect) *effect = passed ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

 private:
  static FORMATETC& files_format() {
    static FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return format;
  }

  // Sends the window a WM_DROPFILES holding a copy of the drop's file list, with the
  // drop point in client coordinates; the window's handler frees the copy (DragFinish).
  bool pass_on_files(IDataObject& data, POINTL at) {
    STGMEDIUM medium{};
    if (FAILED(data.GetData(&files_format(), &medium))) return false;
    HGLOBAL copy = nullptr;
    const SIZE_T size = GlobalSize(medium.hGlobal);
    if (const void* from = size >= sizeof(DROPFILES) ? GlobalLock(medium.hGlobal) : nullptr) {
      copy = GlobalAlloc(GMEM_MOVEABLE, size);
      if (void* to = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(to, from, size);
        POINT point{at.x, at.y};
        ScreenToClient(window_, &point);
        auto* files = static_cast<DROPFILES*>(to);
        files->pt = point;
        files->fNC = FALSE;
        GlobalUnlock(copy);
      } else if (copy) {
        GlobalFree(copy);
        copy = nullptr;
      }
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    if (!copy) return false;
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(copy), 0);
    return true;
  }

  HWND window_;
  ULONG refs_ = 1;
  bool over_ = false;
  bool carries_files_ = false;
};

DragWatch* g_watch = nullptr;
HWND g_window = nullptr;
bool g_ole_started = false;

}  // namespace

void watch_drags_over(const NativeWindow& window) {
  if (g_watch) return;
  HWND hwnd = reinterpret_cast<HWND>(window.window);
  if (!hwnd) return;
  // Drop targets need OLE on this thread; the dialogs' COM apartment is the same kind.
  g_ole_started = SUCCEEDED(OleInitialize(nullptr));
  if (!g_ole_started) return;
  auto* watch = new (std::nothrow) DragWatch(hwnd);
  if (!watch || FAILED(RegisterDragDrop(hwnd, watch))) {
    if (watch) watch->Release();
    OleUninitialize();
    g_ole_started = false;
    return;
  }
  g_watch = watch;
  g_window = hwnd;
}

void stop_watching_drags() {
  if (g_watch) {
    RevokeDragDrop(g_window);
    g_watch->Release();
    g_watch = nullptr;
    g_window = nullptr;
  }
  if (g_ole_started) OleUninitialize();
  g_ole_started = false;
}

bool drag_over_window(bool) { return g_watch && g_watch->over(); }

}  // namespace vantrel::platform
