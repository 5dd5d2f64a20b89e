// Renders what it reads: the fuzz input is read as a document, and its first page is
// rendered at a low resolution. Rendering never fails but for "Pixmap alloc failed",
// and the raster has the page's pixel size.
//
// Caps, so that every input renders well within the fuzzer's time and memory limits:
// a page over a million pixels at the fuzz resolution, more than kMaxElements
// elements or more than kMaxTextBytes of text is skipped (the renderer's cost is
// linear in each of them; bigger pages only take longer).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lsan_suppressions.h"
#include "model/document_json.h"
#include "render/page_renderer.h"
#include "render/text/font_set.h"

namespace {

constexpr std::uint32_t kDpi = 24;
constexpr std::uint64_t kMaxPixels = 1u << 20;
constexpr std::size_t kMaxElements = 32;
constexpr std::size_t kMaxTextBytes = 512;

[[noreturn]] void fault(const char* what) {
  __builtin_fprintf(stderr, "fuzz_render_page: %s\n", what);
  std::abort();
}

const vantrel::FontSet& fonts() {
  static const vantrel::FontSet set = [] {
    auto loaded = vantrel::load_font_set();
    if (!loaded) fault(loaded.error().c_str());
    return std::move(*loaded);
  }();
  return set;
}

bool within_caps(const vantrel::ComicPage& page) {
  const vantrel::PagePixelSize size = vantrel::page_pixel_size(page, static_cast<float>(kDpi) / 72.0f);
  if (static_cast<std::uint64_t>(size.width) * size.height > kMaxPixels) return false;
  if (page.elements.size() > kMaxElements) return false;
  std::size_t text = 0;
  for (const vantrel::ComicElement& e : page.elements) text += e.text.size();
  return text <= kMaxTextBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  const FontSet& set = fonts();
  Result<ComicProject> project = read_document_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!project || project->pages.empty()) return 0;
  const ComicPage& page = project->pages.front();
  if (!within_caps(page)) return 0;
  Result<Pixmap> pixmap = render_page(page, kDpi, set, false, nullptr);
  if (!pixmap) {
    if (pixmap.error() != "Pixmap alloc failed") fault(pixmap.error().c_str());
    return 0;
  }
  const PagePixelSize want = page_pixel_size(page, static_cast<float>(kDpi) / 72.0f);
  if (static_cast<std::uint32_t>(pixmap->width()) != want.width ||
      static_cast<std::uint32_t>(pixmap->height()) != want.height)
    fault("raster size differs from the page's pixel size");
  return 0;
}
