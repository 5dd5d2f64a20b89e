/*
 * Allocates, copies, fills and reads cairo ARGB32 surfaces behind a move-only handle that holds
 * one reference to its surface. New rasters come from create, which picks between a private
 * mapping and cairo's own allocation; from_straight_rgba and clone go through it and then write
 * the pixels, while view_of wraps memory that stays with the photo. Bulk writes sit between flush
 * and mark_dirty, but read_premul and write_premul do neither, so their callers must bracket a run
 * of pixel accesses themselves.
 */
#include "render/paint/pixmap.h"

#include <cairo.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <limits>
#include <utility>

#include "util/huge_pages.h"

namespace vantrel {

namespace {
constexpr int kMaxSide = 32767;  // cairo's own limit per side
const char* const kAllocFailed = "Pixmap alloc failed";

// Our choice: rasters of this size and more (a page at print resolution) get memory of their own,
// in 2 MiB pages where the system gives them. Such a raster is written whole right away, and
// taking it in 4 KiB page by page costs several times what drawing the paper does, the more so
// with pages drawn on every core at once. Fresh pages read as zero, as a new raster must.
constexpr std::size_t kOwnMemoryBytes = 4u << 20;

// Keeps the address and length that mmap dealt with, not the aligned pixel address, because munmap
// has to be given the whole mapping, padding included.
struct OwnMemory {
  void* mapping = nullptr;
  std::size_t length = 0;
};
// Cairo tells user data apart by the address of the key, so the content of this object does not
// matter.
const cairo_user_data_key_t kOwnMemoryKey{};

// Cairo calls this when the last reference to the surface goes, so the pixels stay mapped while a
// context or pattern still uses a surface whose Pixmap is already gone.
void release_own_memory(void* data) {
  auto* own = static_cast<OwnMemory*>(data);
  ::munmap(own->mapping, own->length);
  delete own;
}

// Returns null on any failure with everything already given back, so that create can fall back to
// an ordinary cairo surface.
cairo_surface_t* surface_in_own_memory(int width, int height, int stride, std::size_t bytes) {
  const std::size_t length = bytes + kHugePageBytes;  // room to start on a huge-page boundary
  void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  // Rounds up to the next huge-page boundary; the mask needs a power of two. With 0x200000 byte
  // pages a mapping at 0x7f0000300000 starts its pixels at 0x7f0000400000. The shift is at most
  // one page less a byte, so the padding in `length` covers it.
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
  auto* data = reinterpret_cast<unsigned char*>(start);
  advise_huge_pages(data, bytes);
  // The non-throwing form gives null instead of an exception, which would leave the mapping
  // without an owner; null then takes the failure branch below.
  auto* own = new (std::nothrow) OwnMemory{mapping, length};
  cairo_surface_t* surface = own ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride)
                                 : nullptr;
  // The order of the tests matters: user data is attached last, and only to a valid surface. From
  // its success on, cairo owns the mapping and the record.
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kOwnMemoryKey, own, release_own_memory) != CAIRO_STATUS_SUCCESS) {
    // The release callback is not attached when this branch runs, so mapping and record are freed
    // here exactly once, after the surface that points into them.
    if (surface) cairo_surface_destroy(surface);
    ::munmap(mapping, length);
    delete own;
    return nullptr;
  }
  return surface;
}
}  // namespace

Pixmap::Pixmap(cairo_surface_t* surface, int width, int height, int stride)
    : surface_(surface), width_(width), height_(height), stride_(stride) {}

Result<Pixmap> Pixmap::create(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return make_error(kAllocFailed);
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) return make_error(kAllocFailed);
  // pixman refuses a buffer of 2^31 bytes or more.
  if (static_cast<std::int64_t>(stride) * height > std::numeric_limits<std::int32_t>::max())
    return make_error(kAllocFailed);
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  // The threshold is inclusive: 1024 × 1024 pixels take 4,194,304 bytes and already get their own
  // mapping.
  cairo_surface_t* surface =
      bytes >= kOwnMemoryBytes ? surface_in_own_memory(width, height, stride, bytes) : nullptr;
  // Serves both small rasters and large ones whose mapping failed, so a refused mmap is not yet an
  // error.
  if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports a failed creation through an error surface rather than null, so the status has
  // to be asked, and that surface is still destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_data(surface) == nullptr) {
    cairo_surface_destroy(surface);
    return make_error(kAllocFailed);
  }
  return Pixmap(surface, width, height, cairo_image_surface_get_stride(surface));
}

std::optional<Pixmap> Pixmap::from_straight_rgba(const RgbaBitmap& bitmap) {
  // The side limit comes first so that the later casts to int cannot change a value.
  if (bitmap.empty() || bitmap.width > kMaxSide || bitmap.height > kMaxSide) return std::nullopt;
  if (bitmap.pixels.size() < static_cast<std::uint64_t>(bitmap.width) * bitmap.height * 4) return std::nullopt;
  auto made = create(static_cast<int>(bitmap.width), static_cast<int>(bitmap.height));
  if (!made) return std::nullopt;
  Pixmap pm = std::move(made).value();
  // Cairo must finish any pending drawing before its memory is written directly; mark_dirty after
  // the loop tells it to drop what it had cached of the old pixels.
  pm.flush();
  for (std::uint32_t y = 0; y < bitmap.height; ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(pm.data() + static_cast<std::size_t>(y) * pm.stride_);
    premultiply_row(bitmap.row(y), bitmap.width, dst);
  }
  pm.mark_dirty();
  return pm;
}

std::optional<Pixmap> Pixmap::view_of(const PremultipliedPhoto& photo) {
  if (photo.width == 0 || photo.height == 0 || photo.width > kMaxSide || photo.height > kMaxSide) return std::nullopt;
  if (photo.pixels.size() < static_cast<std::size_t>(photo.width) * photo.height * 4) return std::nullopt;
  const int stride = static_cast<int>(photo.width * 4);
  // The photo's rows are packed at 4 bytes per pixel, so they can be wrapped only if cairo wants
  // that very stride; otherwise it would refuse the buffer.
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(photo.width)) != stride) return std::nullopt;
  // cairo only reads a surface that is a drawing source; the words are never written through it.
  auto* data = const_cast<unsigned char*>(photo.pixels.data());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, static_cast<int>(photo.width),
                                                                 static_cast<int>(photo.height), stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // No release callback is attached, so destroying this pixmap leaves the photo's memory alone.
  return Pixmap(surface, static_cast<int>(photo.width), static_cast<int>(photo.height), stride);
}

// The copy gets memory from create, so the clone of a view is writable and no longer depends on
// the photo.
std::optional<Pixmap> Pixmap::clone() const {
  if (!surface_) return std::nullopt;
  auto made = create(width_, height_);
  if (!made) return std::nullopt;
  Pixmap copy = std::move(made).value();
  flush();
  copy.flush();
  // A single copy covers all rows because both surfaces have the ARGB32 stride for the same width.
  std::memcpy(copy.data(), data(), static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
  copy.mark_dirty();
  return copy;
}

// The source is left with a null surface and zero sizes, so its destructor releases nothing and
// its data() gives null.
Pixmap::Pixmap(Pixmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)) {}

Pixmap& Pixmap::operator=(Pixmap&& other) noexcept {
  // Without this test a self-move would destroy the surface and then keep the dangling pointer.
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
  }
  return *this;
}

Pixmap::~Pixmap() {
  if (surface_) cairo_surface_destroy(surface_);
}

std::uint8_t* Pixmap::data() { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }
const std::uint8_t* Pixmap::data() const { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }

void Pixmap::flush() const {
  if (surface_) cairo_surface_flush(surface_);
}

void Pixmap::mark_dirty() {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

// Red 18, green 52, blue 86 with alpha 255 gives 0xFF123456. The shifts act on the word's value,
// so byte order in memory plays no part.
std::uint32_t Pixmap::pack(Rgba8 p) {
  return (static_cast<std::uint32_t>(p.a) << 24) | (static_cast<std::uint32_t>(p.r) << 16) |
         (static_cast<std::uint32_t>(p.g) << 8) | static_cast<std::uint32_t>(p.b);
}

Rgba8 Pixmap::unpack(std::uint32_t w) {
  return Rgba8{static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
               static_cast<std::uint8_t>(w >> 24)};
}

// The pixel must lie inside a pixmap that still has its surface. Copying the four bytes avoids
// reading byte memory through a pointer of another type.
Rgba8 Pixmap::read_premul(int x, int y) const {
  std::uint32_t w;
  std::memcpy(&w, data() + static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 4, 4);
  return unpack(w);
}

void Pixmap::write_premul(int x, int y, Rgba8 p) {
  const std::uint32_t w = pack(p);
  std::memcpy(data() + static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 4, &w, 4);
}

void Pixmap::fill_premul(Rgba8 p) {
  if (!surface_) return;
  flush();
  const std::uint32_t w = pack(p);
  // Goes row by row from the stride and writes `width_` words in each, so any padding at a row's
  // end is left as it is.
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data() + static_cast<std::size_t>(y) * stride_);
    for (int x = 0; x < width_; ++x) row[x] = w;
  }
  mark_dirty();
}

}  // namespace vantrel
