// The real X clipboard through the platform layer, fed by xclip. Skipped where
// there is no display or no xclip. All cases run in one test: the test processes
// share one X server, and so one clipboard.
#include <gtest/gtest.h>
#include <glib.h>
#include <png.h>
#include <zlib.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool have_xclip() { return std::getenv("DISPLAY") && std::system("command -v xclip >/dev/null 2>&1") == 0; }

Bytes png_file(std::uint32_t w, std::uint32_t h, bool alpha, const Bytes& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

void put_be32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// A PNG whose header claims the given size, followed by a scrap of data.
Bytes png_header_claiming(std::uint32_t w, std::uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_be32(b, 13);
  std::size_t type_at = b.size();
  for (char c : std::string("IHDR")) b.push_back(static_cast<std::uint8_t>(c));
  put_be32(b, w);
  put_be32(b, h);
  for (std::uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);
  put_be32(b, static_cast<std::uint32_t>(crc32(0, b.data() + type_at, 17)));
  put_be32(b, 8);
  for (char c : std::string("IDAT")) b.push_back(static_cast<std::uint8_t>(c));
  for (int i = 0; i < 12; ++i) b.push_back(0);
  return b;
}

// A valid all-black 1-bit grey PNG: small to hold and to compress, but as RGBA
// pixels width x height x 4 bytes.
Bytes one_bit_png(std::uint32_t w, std::uint32_t h) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  Bytes row((w + 7) / 8, 0);
  for (std::uint32_t y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Puts the file on the clipboard with the given type; xclip keeps serving it in
// the background until another program takes the clipboard. xclip claims the
// clipboard after it has returned, so we hold it first and wait until it is gone.
void offer(const std::filesystem::path& dir, const Bytes& bytes, const std::string& type) {
  const std::string placeholder = "vantrel-test-placeholder";
  platform::set_clipboard_text(placeholder);  // also ends the previous xclip
  std::filesystem::path file = dir / "offer.bin";
  test::write_file(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string cmd = "xclip -selection clipboard -t " + type + " -i '" + file.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (int i = 0; i < 300 && platform::clipboard_text() == placeholder; ++i) g_usleep(10000);
  ASSERT_NE(platform::clipboard_text(), placeholder) << "xclip did not take the clipboard";
}

TEST(SystemClipboard, ImagesAndTextThroughXclip) {
  if (!have_xclip()) GTEST_SKIP() << "no display or no xclip";
  ASSERT_TRUE(platform::ui_init());
  std::filesystem::path dir = test::scratch_dir("system-clipboard");

  // RGBA: the pixels come back exactly.
  Bytes rgba(3 * 2 * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(20 + i * 9);
  rgba[3] = 0;  // a transparent pixel keeps its alpha
  offer(dir, png_file(3, 2, true, rgba), "image/png");
  auto got = platform::clipboard_image();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 3u);
  EXPECT_EQ(got->height, 2u);
  EXPECT_EQ(got->rgba, rgba);

  // RGB, 5 wide: three channels and a row stride with padding; alpha becomes 255.
  Bytes rgb(5 * 3 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
  offer(dir, png_file(5, 3, false, rgb), "image/png");
  got = platform::clipboard_image();
  ASSERT_TRUE(got);
  ASSERT_EQ(got->rgba.size(), 5u * 3 * 4);
  for (std::size_t p = 0; p < 15; ++p) {
    EXPECT_EQ(got->rgba[p * 4 + 0], rgb[p * 3 + 0]);
    EXPECT_EQ(got->rgba[p * 4 + 2], rgb[p * 3 + 2]);
    EXPECT_EQ(got->rgba[p * 4 + 3], 255);
  }

  // Hostile images: no pixels are allocated for them and nothing comes back.
  for (const Bytes& bad : {png_header_claiming(100000, 100000), png_header_claiming(0x7FFFFFFF, 0x7FFFFFFF),
                           png_header_claiming(1u << 16, 1u << 16), Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}}) {
    offer(dir, bad, "image/png");
    EXPECT_FALSE(platform::clipboard_image());
  }

  // A real image past the 512 MiB pixel limit (12000 x 12000) is refused from its
  // header: the process never holds its pixels (as RGB alone they would be 432 MB).
  Bytes big = one_bit_png(12000, 12000);
  ASSERT_LT(big.size(), 1u << 20);
  offer(dir, big, "image/png");
  big.clear();
  long before = peak_rss_kib();
  EXPECT_FALSE(platform::clipboard_image());
  EXPECT_LT(peak_rss_kib() - before, 100 * 1024);

  // Text: no image, and the text as given.
  offer(dir, Bytes{'h', 'e', 'l', 'l', 'o', ' ', 0xE6, 0xBC, 0xAB}, "UTF8_STRING");
  EXPECT_FALSE(platform::clipboard_image());
  EXPECT_EQ(platform::clipboard_text(), "hello 漫");

  // Taking the clipboard back ends the background xclip.
  platform::set_clipboard_text("done");
  EXPECT_EQ(platform::clipboard_text(), "done");
}

}  // namespace
}  // namespace vantrel
