/*
 * Round-trips small hand-made rasters through the PNG and JPEG encoders and reads them back with
 * libpng and TurboJPEG, so the encoders are not checked by their own code. Two input layouts
 * occur: premultiplied native-endian 32-bit pixels with a row stride, and tightly packed straight
 * RGB or RGBA bytes. Other tests compare two encoding paths byte for byte, or feed in bad sizes
 * and an unopened file and expect an error result.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include "export/jpeg_encoder.h"
#include "export/png_encoder.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// Stores one pixel as a native 32-bit word with alpha in the top byte, so on a little-endian
// machine the bytes lie as B, G, R, A. The index counts pixels, not bytes, and colours must
// already be multiplied by alpha.
void put_native(std::vector<std::uint8_t>& data, std::size_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a) {
  std::uint32_t v = (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  std::memcpy(&data[index * 4], &v, 4);
}

TEST(PngEncoder, LibpngReadsStraightRoundedRgba) {
  // 3 x 2: opaque red, half-covered dark red (64/128 -> 128 rounded), transparent; then a grey row.
  std::vector<std::uint8_t> data(3 * 2 * 4);
  put_native(data, 0, 255, 0, 0, 255);
  put_native(data, 1, 64, 0, 0, 128);
  put_native(data, 2, 0, 0, 0, 0);
  for (std::size_t i = 3; i < 6; ++i) put_native(data, i, 100, 100, 100, 255);
  const auto path = test::scratch_dir("png_encoder") / "a.png";
  auto file = OutputFile::create(path);
  ASSERT_TRUE(file.ok());
  ASSERT_TRUE(write_png(PremultipliedPixels{data.data(), 3, 2, 12}, *file).ok());
  ASSERT_TRUE(file->close().ok());

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Must be set between the two read calls: the first fills in the file's own format, and
  // PNG_IMAGE_SIZE and the second call depend on this field.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
  // The second pixel's red is 64 * 255 / 128 = 127.5, which rounds up to 128; truncation would
  // give 127.
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 12),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 128, 0, 0, 128, 0, 0, 0, 0}));
  // Byte 12 is the red of the second row's first pixel, after 3 pixels of 4 bytes, so a wrong row
  // step would show here.
  EXPECT_EQ(out[12], 100);
}

TEST(PngEncoder, WriteFailureIsReported) {
  std::vector<std::uint8_t> data(4 * 64 * 64, 0xFF);
  OutputFile closed;  // never opened
  Status st = write_png(PremultipliedPixels{data.data(), 64, 64, 256}, closed);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(st.error(), "Bad file descriptor");
}

TEST(PngEncoder, InMemoryStraightRgbaReadsBackExactly) {
  // The second pixel keeps red 64 at alpha 128, where the premultiplied path would turn it into
  // 128.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 64, 0, 0, 128, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  auto png = encode_png_rgba(rgba, 3, 2);
  ASSERT_TRUE(png.ok()) << png.error();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
  EXPECT_EQ(out, rgba);  // straight alpha is written as it is

  // 3 x 3 needs 36 bytes and the buffer holds 24.
  EXPECT_FALSE(encode_png_rgba(rgba, 3, 3).ok());  // short buffer
  EXPECT_FALSE(encode_png_rgba(rgba, 0, 2).ok());
  EXPECT_FALSE(encode_png_rgba({}, 0xFFFFFFFFu, 0xFFFFFFFFu).ok());  // no overflow in the size check
}

TEST(JpegEncoder, BaselineJpegOfTheRightSize) {
  const std::uint32_t w = 40, h = 24;
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 30;
    rgb[i + 2] = 60;
  }
  auto jpeg = encode_jpeg_rgb(rgb, w, h, kJpegPageQuality);
  ASSERT_TRUE(jpeg.ok()) << jpeg.error();
  ASSERT_GT(jpeg->size(), 4u);
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  // SOF0 marker: baseline.
  bool baseline = false;
  // Within compressed scan data 0xFF is followed by 0x00 or a restart marker, so pixel data cannot
  // fake this pair.
  for (std::size_t i = 0; i + 1 < jpeg->size(); ++i) baseline |= (*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC0;
  EXPECT_TRUE(baseline);

  tjhandle d = tjInitDecompress();
  int jw = 0, jh = 0, sub = 0, cs = 0;
  ASSERT_EQ(tjDecompressHeader3(d, jpeg->data(), jpeg->size(), &jw, &jh, &sub, &cs), 0);
  EXPECT_EQ(jw, 40);
  EXPECT_EQ(jh, 24);
  std::vector<std::uint8_t> back(w * h * 3);
  ASSERT_EQ(tjDecompress2(d, jpeg->data(), jpeg->size(), back.data(), jw, 0, jh, TJPF_RGB, 0), 0);
  tjDestroy(d);
  // Pixel 100 is row 2, column 20 of the 40-wide image. JPEG is lossy, hence the tolerance of 3.
  EXPECT_NEAR(back[3 * 100], 200, 3);
  EXPECT_NEAR(back[3 * 100 + 1], 30, 3);
  EXPECT_NEAR(back[3 * 100 + 2], 60, 3);
}

TEST(JpegEncoder, RefusesMismatchedBuffers) {
  std::vector<std::uint8_t> rgb(10);
  EXPECT_FALSE(encode_jpeg_rgb(rgb, 4, 4, 92).ok());
  // An empty buffer matches 0 x 4 exactly, so the zero width itself has to be refused.
  EXPECT_FALSE(encode_jpeg_rgb({}, 0, 4, 92).ok());
}

TEST(JpegEncoder, AnOpaqueRasterEncodesInPlaceToTheBytesOfItsRgbCopy) {
  // A raster with every kind of content: gradients in each channel, so colour conversion matters.
  const std::uint32_t w = 61, h = 37;
  const std::size_t stride = 64 * 4;  // rows padded, as the rasterizer's may be
  // Each row uses 244 of 256 bytes. The 12 left over keep 0xAB, so an opacity check that read the
  // padding as pixels would fail.
  std::vector<std::uint8_t> data(stride * h, 0xAB);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // The largest red is 60 * 4 = 240 and the largest green 36 * 7 = 252, so neither spills into
      // the next channel; x * y reaches 2160 and needs the mask.
      std::uint32_t v = 0xFF000000u | ((x * 4) << 16) | ((y * 7) << 8) | ((x * y) & 0xFF);
      std::memcpy(&data[y * stride + x * 4], &v, 4);
    }
  const PremultipliedPixels pixels{data.data(), w, h, stride};
  ASSERT_TRUE(raster_is_opaque(pixels));
  const std::vector<std::uint8_t> rgb = premultiplied_to_rgb(pixels);
  for (int quality : {kJpegPageQuality, kCbzPageQuality}) {
    auto in_place = encode_jpeg_opaque(pixels, quality);
    auto copied = encode_jpeg_rgb(rgb, w, h, quality);
    ASSERT_TRUE(in_place.ok() && copied.ok());
    EXPECT_EQ(*in_place, *copied) << quality;
  }
  // One pixel short of opaque takes the copy.
  data[5 * stride + 3 * 4 + 3] = 0xFE;
  EXPECT_FALSE(raster_is_opaque(pixels));
}

TEST(PngEncoder, MemoryAndFileGiveTheSameBytes) {
  std::vector<std::uint8_t> data(4 * 50 * 20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
  // Full alpha keeps the pixels valid as premultiplied data, since no colour may exceed its alpha.
  for (std::size_t i = 3; i < data.size(); i += 4) data[i] = 0xFF;
  const PremultipliedPixels pixels{data.data(), 50, 20, 200};
  const auto path = test::scratch_dir("png_memory") / "a.png";
  auto file = OutputFile::create(path);
  ASSERT_TRUE(file.ok());
  ASSERT_TRUE(write_png(pixels, *file).ok());
  ASSERT_TRUE(file->close().ok());
  auto bytes = encode_png(pixels);
  ASSERT_TRUE(bytes.ok());
  const std::string on_disk = test::read_file(path);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), on_disk);
}

}  // namespace
}  // namespace vantrel
