// Interface atlases built on a worker thread of their own, one at a time: while one is being
// built, the newest request waits and is built next (the ones it replaced are never built), and
// a finished atlas waits for the interface thread to take it between frames.
//
// An ImFontAtlas that is not any context's io.Fonts may be built on another thread: the
// FreeType builder makes its own FreeType library for each build and keeps no state of its own
// beyond its read-only allocator hooks. Two builds must not overlap, though: ImGui decompresses
// its embedded default face (AddFontDefault) through static buffers. What a build shares with
// the interface thread's drawing is ImGui's allocator, which counts live allocations in the
// current context's io.MetricsActiveAllocations without a lock: that statistic may come out off
// by a few, and the context must outlive every build (see forget_interface_fonts).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/interface_fonts.h"
#include "render/text/font_face.h"

namespace vantrel::ui {

// A system font file and the face in it.
struct FontFile {
  std::filesystem::path path;
  int index = 0;
};

// What one atlas is built from: the characters beyond the default ranges, the window's content
// scale, and the system faces merged in (none: not on this system).
struct InterfaceAtlasInput {
  std::string glyph_text;
  float scale = 1.0f;
  std::optional<FontFile> cjk, symbols;
};

// What the atlas read while it was built and points to until release_interface_font_inputs
// clears its input: the glyph ranges and the system faces' bytes.
struct HeldFontInputs {
  std::vector<ImWchar> ranges;
  FontBytes cjk, symbols;
};

// A built atlas with its pixels ready to upload, the fonts in it, and what built it.
struct BuiltInterfaceAtlas {
  OwnedAtlas atlas;
  InterfaceFonts fonts;
  HeldFontInputs held;
};

class InterfaceAtlasWorker {
 public:
  // Builds one atlas; runs on the worker only. Null: it could not be built.
  using Build = std::function<std::unique_ptr<BuiltInterfaceAtlas>(const InterfaceAtlasInput&)>;

  explicit InterfaceAtlasWorker(Build build);
  // Waits for the atlas being built; drops the rest.
  ~InterfaceAtlasWorker();
  InterfaceAtlasWorker(const InterfaceAtlasWorker&) = delete;
  InterfaceAtlasWorker& operator=(const InterfaceAtlasWorker&) = delete;

  // Asks for an atlas built from `input`, replacing a request still waiting.
  void request(InterfaceAtlasInput input);
  // A request waiting, an atlas being built, or one built and not yet taken.
  bool on_the_way() const;
  // The newest atlas built since the last call (null: none). When no thread could be started
  // (memory runs short), the waiting request is built here: slower, never a terminate.
  std::unique_ptr<BuiltInterfaceAtlas> take();

 private:
  std::unique_ptr<BuiltInterfaceAtlas> build_safely(const InterfaceAtlasInput& input);
  void run();

  Build build_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<InterfaceAtlasInput> waiting_;
  bool building_ = false;
  std::unique_ptr<BuiltInterfaceAtlas> done_;
  bool stop_ = false;
  std::thread worker_;  // last: started once the members above exist
};

}  // namespace vantrel::ui
