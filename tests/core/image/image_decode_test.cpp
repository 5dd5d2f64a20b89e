#include "image/image_decode.h"
#include "image/image_header.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "image/image_reduce.h"
#include "image/raster_decoders.h"
#include "model/sample_project.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h image whose pixel (x, y) is (x * 40, y * 40, 200, alpha) with alpha 255 or varying.
RgbaBitmap pattern(std::uint32_t w, std::uint32_t h, bool vary_alpha) {
  return test::painted_bitmap(w, h, [&](std::uint32_t x, std::uint32_t y) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 200,
                                       vary_alpha ? static_cast<std::uint8_t>(255 - (x + y) * 20) : std::uint8_t{255}};
  });
}

Bytes encode_png(const RgbaBitmap& b, png_uint_32 format = PNG_FORMAT_RGBA) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = b.width;
  img.height = b.height;
  img.format = format;
  // Convert our RGBA source to the requested layout through libpng's own writer.
  std::vector<std::uint8_t> src;
  if (format == PNG_FORMAT_RGBA) {
    src = b.pixels;
  } else if (format == PNG_FORMAT_GRAY) {
    for (std::size_t i = 0; i < b.pixels.size(); i += 4) src.push_back(b.pixels[i]);
  }
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, src.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, src.data(), 0, nullptr));
  out.resize(size);
  return out;
}

Bytes encode_jpeg(const RgbaBitmap& b, int subsampling = TJSAMP_444, int quality = 100, int pixel_format = TJPF_RGBA) {
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(tj, b.pixels.data(), static_cast<int>(b.width), 0, static_cast<int>(b.height), pixel_format,
                        &jpeg, &size, subsampling, quality, 0),
            0);
  Bytes out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  return out;
}

Bytes encode_webp(const RgbaBitmap& b) {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(b.pixels.data(), static_cast<int>(b.width),
                                                  static_cast<int>(b.height), static_cast<int>(b.width * 4), &out);
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

void put16(Bytes& v, std::uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void put32(Bytes& v, std::uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// A 24-bit BMP; top-down rows when `top_down` (negative height in the header).
Bytes encode_bmp(const RgbaBitmap& b, bool top_down) {
  const std::uint32_t row = (b.width * 3 + 3) / 4 * 4;
  Bytes v{'B', 'M'};
  put32(v, 54 + row * b.height);
  put32(v, 0);
  put32(v, 54);
  put32(v, 40);
  put32(v, b.width);
  put32(v, top_down ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(b.height)) : b.height);
  put16(v, 1);
  put16(v, 24);
  for (int i = 0; i < 6; ++i) put32(v, 0);
  for (std::uint32_t i = 0; i < b.height; ++i) {
    const std::uint32_t y = top_down ? i : b.height - 1 - i;
    for (std::uint32_t x = 0; x < b.width; ++x) {
      const std::uint8_t* p = b.row(y) + x * 4;
      v.push_back(p[2]);
      v.push_back(p[1]);
      v.push_back(p[0]);
    }
    for (std::uint32_t pad = b.width * 3; pad < row; ++pad) v.push_back(0);
  }
  return v;
}

std::optional<RgbaBitmap> decode(const Bytes& b) { return decode_image_bytes(b, 0, 0); }

TEST(ImageDecode, EachFormatByContent) {
  const RgbaBitmap alpha = pattern(5, 3, true);
  const RgbaBitmap opaque = pattern(5, 3, false);
  struct Case {
    const char* name;
    Bytes bytes;
    RgbaBitmap expected;
    int tolerance;
  } cases[] = {
      // clang-format off
      {"png", encode_png(alpha), alpha, 0},
      {"webp", encode_webp(alpha), alpha, 0},
      {"bmp", encode_bmp(opaque, false), opaque, 0},
      {"bmp_top_down", encode_bmp(opaque, true), opaque, 0},
      {"jpeg", encode_jpeg(opaque), opaque, 6},  // lossy
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::save_corpus("decode_image", c.name, c.bytes);
    auto got = decode(c.bytes);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->width, c.expected.width);
    ASSERT_EQ(got->height, c.expected.height);
    for (std::size_t i = 0; i < got->pixels.size(); ++i)
      ASSERT_NEAR(got->pixels[i], c.expected.pixels[i], c.tolerance) << "byte " << i;
  }
}

TEST(ImageDecode, GreyPngIsCopiedToAllChannelsAndOpaque) {
  auto got = decode(encode_png(pattern(4, 2, false), PNG_FORMAT_GRAY));
  ASSERT_TRUE(got);
  const std::uint8_t* p = got->row(1) + 3 * 4;
  EXPECT_EQ(p[0], 120);
  EXPECT_EQ(p[1], 120);
  EXPECT_EQ(p[2], 120);
  EXPECT_EQ(p[3], 255);
}

TEST(ImageDecode, SixteenBitPngIsScaledTo8Bits) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = 3;
  img.height = 1;
  img.format = PNG_FORMAT_LINEAR_RGB;  // 16 bits a channel, no alpha
  const std::uint16_t px[9] = {0, 32896, 65535, 51400, 257, 65535, 0, 0, 0};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, px, 0, nullptr));
  Bytes png(size);
  ASSERT_TRUE(png_image_write_to_memory(&img, png.data(), &size, 0, px, 0, nullptr));
  png.resize(size);
  auto got = decode(png);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pixels, (std::vector<std::uint8_t>{0, 128, 255, 255, 200, 1, 255, 255, 0, 0, 0, 255}));
}

TEST(ImageDecode, GreyAndCmykJpegs) {
  tjhandle tj = tjInitCompress();
  auto compress = [&](const std::vector<std::uint8_t>& px, int format, int subsamp) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, px.data(), 8, 0, 8, format, &jpeg, &size, subsamp, 100, 0), 0);
    Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    return out;
  };
  const Bytes grey = compress(std::vector<std::uint8_t>(64, 90), TJPF_GRAY, TJSAMP_GRAY);
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 128, 0, 200});
  const Bytes ink = compress(cmyk, TJPF_CMYK, TJSAMP_444);
  tjDestroy(tj);
  test::save_corpus("decode_image", "jpeg_cmyk", ink);

  auto g = decode(grey);
  ASSERT_TRUE(g);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(g->pixels[c], 90, 1);
  EXPECT_EQ(g->pixels[3], 255);
  // Stored (inverted) inks times the black channel: (255, 128, 0) x 200 / 255.
  auto k = decode(ink);
  ASSERT_TRUE(k);
  EXPECT_NEAR(k->pixels[0], 200, 2);
  EXPECT_NEAR(k->pixels[1], 100, 2);
  EXPECT_NEAR(k->pixels[2], 0, 2);
  EXPECT_EQ(k->pixels[3], 255);
}

TEST(ImageDecode, TruncatedCopiesGiveNothingAndFlippedBitsNeverCrash) {
  const RgbaBitmap img = pattern(9, 7, true);
  const Bytes files[] = {encode_png(img), encode_jpeg(img), encode_webp(img), encode_bmp(img, false)};
  for (const Bytes& f : files) {
    for (std::size_t len : {f.size() / 2, f.size() - 5, std::size_t{12}}) {
      Bytes cut(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(len));
      EXPECT_FALSE(decode(cut)) << "format " << static_cast<int>(sniff_raster_format(f)) << " cut at " << len;
    }
    for (std::size_t i = 0; i < f.size(); i += 3) {
      Bytes flipped = f;
      flipped[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
      auto got = decode(flipped);  // may or may not decode; must not crash
      if (got) {
        EXPECT_EQ(got->pixels.size(), std::size_t{got->width} * got->height * 4);
      }
    }
  }
  test::save_corpus("decode_image", "png_truncated", Bytes(files[0].begin(), files[0].begin() + 40));
}

TEST(ImageDecode, OtherFormatsGiveNothing) {
  static const char kGif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
      "D\x01\x00;";
  const std::string gif(kGif, sizeof kGif - 1);  // a complete 1 x 1 GIF
  const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string(32, '\0');
  for (const std::string& s : {gif, tiff, std::string(), std::string("BM"), std::string("\xFF\xD8\xFF")}) {
    EXPECT_FALSE(decode(Bytes(s.begin(), s.end())));
  }
}

// A PNG signature and IHDR that claim a huge image, then an empty IDAT and IEND.
Bytes png_claiming(std::uint32_t w, std::uint32_t h) {
  Bytes v{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&v](const char* type, const Bytes& data) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(data.size() >> s));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    v.insert(v.end(), body.begin(), body.end());
    const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(crc >> s));
  };
  Bytes ihdr;
  for (std::uint32_t d : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(d >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return v;
}

TEST(ImageDecode, HugeHeaderIsRefusedBeforeAllocating) {
  // 40000 x 40000 x 4 = 6.4 GB: refused from the header alone (the test would
  // otherwise allocate it or take seconds to fill it).
  const Bytes huge = png_claiming(40000, 40000);
  test::save_corpus("decode_image", "png_huge_header", huge);
  EXPECT_FALSE(decode(huge));
  EXPECT_FALSE(image_size_allowed(40000, 40000));
  EXPECT_TRUE(image_size_allowed(11585, 11585));
  EXPECT_FALSE(image_size_allowed(1u << 31, 1));
  // Within the limit, but far more rows than the file's deflate data could hold.
  EXPECT_FALSE(decode(png_claiming(11000, 11000)));
}

TEST(ImageDecode, HighlyCompressedPngStillDecodes) {
  RgbaBitmap zeros;
  zeros.width = 600;
  zeros.height = 600;
  zeros.pixels.assign(std::size_t{600} * 600 * 4, 0);
  const Bytes png = encode_png(zeros);
  auto got = decode(png);
  ASSERT_TRUE(got) << png.size() << " bytes";
  EXPECT_EQ(*got, zeros);
}

TEST(ImageDecode, BmpClaimingMoreRowsThanItHoldsGivesNothing) {
  // 12 million pixels wide, three rows top-down, an unknown compression code, 55 bytes:
  // the reader would otherwise fill 150 MB from zeros past the end of the file.
  Bytes bmp = encode_bmp(pattern(1, 1, false), true);
  const std::uint32_t width = 0x00BDBF00;
  std::uint32_t compression = 0x1FFFBDCF;
  std::memcpy(&bmp[18], &width, 4);
  std::memcpy(&bmp[30], &compression, 4);
  test::save_corpus("decode_image", "bmp_wide_claim", bmp);
  EXPECT_FALSE(decode(bmp));
  compression = 0;
  std::memcpy(&bmp[30], &compression, 4);
  EXPECT_FALSE(decode(bmp));
}

TEST(ImageDecode, PngNamedAnythingDecodesAsPng) {
  // Only the content counts: the same bytes saved as "photo.jpg" read back as PNG.
  const Bytes png = encode_png(pattern(2, 2, false));
  const auto dir = test::scratch_dir("png-as-jpg");
  test::write_file(dir / "photo.jpg", std::string(png.begin(), png.end()));
  const std::string back = test::read_file(dir / "photo.jpg");
  EXPECT_EQ(sniff_raster_format(Bytes(back.begin(), back.end())), RasterFormat::Png);
  EXPECT_TRUE(decode(Bytes(back.begin(), back.end())));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Cameras and editors often leave stray bytes between markers; such photos must still show.
TEST(ImageDecode, JpegWithStrayBytesBeforeAMarkerStillDecodes) {
  const RgbaBitmap img = pattern(9, 7, false);
  Bytes jpeg = encode_jpeg(img);
  // Insert two bytes just before the start-of-scan marker.
  std::size_t sos = 0;
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
      sos = i;
      break;
    }
  ASSERT_GT(sos, 0u);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(sos), {0x12, 0x34});
  auto got = decode(jpeg);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 9u);
  EXPECT_EQ(got->height, 7u);
  EXPECT_EQ(got->pixels, decode(encode_jpeg(img))->pixels);  // the stray bytes change nothing

  // Stray bytes pardon only themselves: the same file cut short is still broken.
  for (std::size_t len : {sos + (jpeg.size() - sos) / 2, jpeg.size() - 5}) {
    const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(len));
    EXPECT_FALSE(decode(cut)) << "cut at " << len << " of " << jpeg.size();
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// WebP is decoded with libwebp's filtering thread: the pixels are those of its plain one-call decode,
// for the lossy sample photographs and a lossless file with alpha.
TEST(ImageDecode, WebpOnTwoThreadsGivesThePlainDecodersPixels) {
  std::vector<Bytes> files;
  for (std::string_view name : kSamplePhotoAssets) {
    const auto bytes = embedded_asset(name);
    files.emplace_back(bytes.begin(), bytes.end());
  }
  files.push_back(encode_webp(pattern(37, 23, true)));
  for (const Bytes& file : files) {
    int w = 0, h = 0;
    std::uint8_t* plain = WebPDecodeRGBA(file.data(), file.size(), &w, &h);
    ASSERT_NE(plain, nullptr);
    const Bytes expected(plain, plain + static_cast<std::size_t>(w) * h * 4);
    WebPFree(plain);
    const auto got = decode_webp(file);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, static_cast<std::uint32_t>(w));
    EXPECT_EQ(got->height, static_cast<std::uint32_t>(h));
    EXPECT_TRUE(got->pixels == expected) << file.size() << "-byte file";
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

Bytes encode_lossy_webp(const RgbaBitmap& b) {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGBA(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                                          static_cast<int>(b.width * 4), 80, &out);
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// A photo-like w x h image (gradients and a grain) with alpha varying or opaque.
RgbaBitmap photo_like(std::uint32_t w, std::uint32_t h, bool vary_alpha) {
  RgbaBitmap b = pattern(w, h, false);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = b.row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>((y * 7 + x * 3) % 256);
      p[2] = static_cast<std::uint8_t>((x * y) % 251);
      if (vary_alpha) p[3] = static_cast<std::uint8_t>((x * 5 + y * 3) % 256);
    }
  return b;
}

// Every way into the premultiplied form gives exactly the words of premultiplying the plain decode:
// the opaque formats decoded straight into the words, the others premultiplied in their own buffer.
// The header alone tells each one's size (an SVG's: the box it is fitted into).
TEST(ImageDecode, PremultipliedDecodesAreThePremultipliedPlainDecodes) {
  const RgbaBitmap opaque = photo_like(61, 47, false), alpha = photo_like(61, 47, true);
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < 61 * 47; ++i)
    cmyk.insert(cmyk.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), 40, 200});
  RgbaBitmap cmyk_source;
  cmyk_source.width = 61;
  cmyk_source.height = 47;
  cmyk_source.pixels = cmyk;
  const auto sample = embedded_asset(kSamplePhotoAssets[0]);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                          "<rect width=\"20\" height=\"10\" fill=\"#80FF0040\"/></svg>";
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"jpeg 4:4:4", encode_jpeg(opaque, TJSAMP_444, 85)},
      {"jpeg 4:2:0", encode_jpeg(opaque, TJSAMP_420, 85)},
      {"jpeg 4:2:2", encode_jpeg(opaque, TJSAMP_422, 85)},
      {"jpeg grey", encode_jpeg(opaque, TJSAMP_GRAY, 85)},
      {"jpeg cmyk", encode_jpeg(cmyk_source, TJSAMP_444, 85, TJPF_CMYK)},
      {"webp lossy", encode_lossy_webp(opaque)},
      {"webp lossy with alpha", encode_lossy_webp(alpha)},
      {"webp lossless", encode_webp(alpha)},
      {"webp lossless opaque", encode_webp(opaque)},
      {"webp sample photo", Bytes(sample.begin(), sample.end())},
      {"png", encode_png(alpha)},
      {"png grey", encode_png(opaque, PNG_FORMAT_GRAY)},
      {"bmp", encode_bmp(opaque, false)},
      {"svg", Bytes(svg.begin(), svg.end())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plain = decode_image_bytes(c.bytes, 40, 30);
    ASSERT_TRUE(plain);
    const auto expected = premultiply(*plain);
    ASSERT_TRUE(expected);
    const std::uint64_t before = image_decode_counts().total();
    const auto direct = decode_image_premultiplied(c.bytes, 40, 30);
    EXPECT_EQ(image_decode_counts().total(), before + 1);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->width, plain->width);
    EXPECT_EQ(direct->height, plain->height);
    EXPECT_TRUE(direct->pixels == expected->pixels);

    const auto size = decoded_size_from_header(c.bytes, 40, 30);
    ASSERT_TRUE(size);
    if (std::string_view(c.name) == "svg") {
      EXPECT_GE(size->width, plain->width);
      EXPECT_GE(size->height, plain->height);
    } else {
      EXPECT_EQ(size->width, plain->width);
      EXPECT_EQ(size->height, plain->height);
    }
    // A file cut short decodes to nothing either way.
    const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(c.bytes.size() / 3));
    EXPECT_EQ(static_cast<bool>(decode_image_premultiplied(cut, 40, 30)), static_cast<bool>(decode_image_bytes(cut, 40, 30)));
  }
  const Bytes junk = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_FALSE(decode_image_premultiplied(junk, 40, 30));
  EXPECT_FALSE(decoded_size_from_header(junk, 40, 30));
  EXPECT_FALSE(decoded_size_from_header(Bytes{0xFF, 0xD8, 0xFF}, 40, 30));  // no frame header yet
}

// A palette image's pixels that index past its palette are black on every decode (never whatever
// the decoder's memory held), a file with the old 12-byte header uses every entry it has, and a
// palette image whose pixels begin inside its header is corrupt.
TEST(ImageDecode, PaletteBmpsGiveEveryPixelAColour) {
  auto header = [](std::uint32_t header_size, std::uint32_t offset, std::uint32_t file_size) {
    Bytes v{'B', 'M'};
    put32(v, file_size);
    put32(v, 0);
    put32(v, offset);
    put32(v, header_size);
    return v;
  };
  // 8 bits a pixel, two colours (red, green), indices 5 and 200 past them.
  Bytes eight = header(40, 62, 70);
  put32(eight, 4);
  put32(eight, 2);
  put16(eight, 1);
  put16(eight, 8);
  for (std::uint32_t field : {0u, 0u, 0u, 0u, 2u, 0u}) put32(eight, field);
  eight.insert(eight.end(), {0, 0, 255, 0, 0, 255, 0, 0});  // B, G, R, unused
  eight.insert(eight.end(), {0, 1, 5, 200, 1, 0, 0, 1});      // bottom row first
  const Bytes red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, black = {0, 0, 0, 255};
  auto expected = [](std::initializer_list<Bytes> pixels) {
    Bytes out;
    for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto got = decode(eight);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pixels, expected({green, red, red, green, red, green, black, black}));
  EXPECT_EQ(decode(eight)->pixels, got->pixels);

  // The old core header: 1 bit a pixel, a palette of two 3-byte entries (blue, white).
  Bytes core = header(12, 32, 36);
  put16(core, 8);
  put16(core, 1);
  put16(core, 1);
  put16(core, 1);
  core.insert(core.end(), {255, 0, 0, 255, 255, 255});
  core.insert(core.end(), {0b10100000, 0, 0, 0});
  const Bytes blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};
  got = decode(core);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->pixels, expected({white, blue, white, blue, blue, blue, blue, blue}));

  Bytes inside = eight;
  inside[10] = 50;  // the pixels would begin inside the header: no palette at all
  EXPECT_FALSE(decode(inside));

  // Codes past 2^31 (negative to stb) are read as uncompressed rows, palette included.
  for (std::uint32_t code : {0x80000000u, 0xFC000000u}) {
    Bytes coded = eight;
    for (int i = 0; i < 4; ++i) coded[30 + i] = static_cast<std::uint8_t>(code >> (8 * i));
    got = decode(coded);
    ASSERT_TRUE(got) << code;
    EXPECT_EQ(got->pixels, expected({green, red, red, green, red, green, black, black})) << code;
    coded[10] = 50;
    EXPECT_FALSE(decode(coded)) << code;
  }
}

// The header check never refuses what the decoders read, reads the size each format declares, and
// refuses what is no image or over the limit before anything is decoded.
TEST(ImageHeader, AgreesWithTheDecodersAndRefusesFromTheHeadAlone) {
  const RgbaBitmap img = pattern(9, 7, true);
  std::vector<Bytes> decodable = {encode_png(img), encode_webp(img), encode_bmp(img, false), encode_bmp(img, true),
                                  encode_jpeg(img)};
  for (std::string_view name : kSamplePhotoAssets) {  // lossy WebP photographs
    const auto bytes = embedded_asset(name);
    decodable.emplace_back(bytes.begin(), bytes.end());
  }
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
  decodable.emplace_back(svg.begin(), svg.end());
  for (const Bytes& file : decodable) {
    ASSERT_TRUE(decode(file));
    EXPECT_EQ(probe_image_header(file, true), ImageHeaderVerdict::Plausible);
    // A head cut short is never refused.
    const Bytes head(file.begin(), file.begin() + 10);
    const ImageHeaderVerdict cut = probe_image_header(head, false);
    EXPECT_TRUE(cut == ImageHeaderVerdict::Undecided || cut == ImageHeaderVerdict::Plausible);
  }

  // A JPEG whose frame header comes after a large application segment is still read to it.
  Bytes jpeg = encode_jpeg(img);
  Bytes app{0xFF, 0xE1, 0x40, 0x02};
  app.resize(0x4002 + 2, 0x20);
  jpeg.insert(jpeg.begin() + 2, app.begin(), app.end());
  EXPECT_EQ(probe_image_header(jpeg, true), ImageHeaderVerdict::Plausible);
  EXPECT_EQ(probe_image_header(Bytes(jpeg.begin(), jpeg.begin() + 4000), false), ImageHeaderVerdict::Undecided);

  // Declared sizes over the 512 MiB decoded limit, in every raster format's own header.
  auto over = [](Bytes b, std::size_t at, std::initializer_list<std::uint8_t> value) {
    std::copy(value.begin(), value.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  Bytes vp8x{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
  vp8x.resize(30, 0);
  EXPECT_EQ(probe_image_header(vp8x, false), ImageHeaderVerdict::Plausible);  // 1 x 1
  Bytes frame_jpeg = encode_jpeg(img);
  std::size_t sof = 2;
  while (!(frame_jpeg[sof] == 0xFF && frame_jpeg[sof + 1] == 0xC0)) ++sof;
  const std::pair<const char*, Bytes> oversized[] = {
      {"png", png_claiming(40000, 40000)},
      {"webp", over(vp8x, 24, {0x3F, 0x9C, 0x00, 0x3F, 0x9C, 0x00})},  // 40000 x 40000
      {"bmp", over(encode_bmp(img, false), 18, {0x40, 0x9C, 0, 0, 0x40, 0x9C, 0, 0})},
      {"jpeg", over(frame_jpeg, sof + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const auto& [name, bytes] : oversized) {
    const std::size_t head = std::min(bytes.size(), std::max<std::size_t>(40, sof + 10));
    EXPECT_EQ(probe_image_header(Bytes(bytes.begin(), bytes.begin() + head), false), ImageHeaderVerdict::OverLimit)
        << name;
    EXPECT_FALSE(decode(bytes)) << name;
  }

  for (const std::string& text : {std::string(64, '\0'), std::string("GIF89a........"), std::string("hello world!")})
    EXPECT_EQ(probe_image_header(Bytes(text.begin(), text.end()), false), ImageHeaderVerdict::NoImage) << text;
  EXPECT_EQ(probe_image_header(Bytes{'B'}, false), ImageHeaderVerdict::Undecided);
  EXPECT_EQ(probe_image_header(Bytes{'B'}, true), ImageHeaderVerdict::NoImage);
}

// A smooth w x h picture (gradients, no edges), in which a reduced decode and area averaging
// of the full decode must agree closely.
RgbaBitmap gradient(std::uint32_t w, std::uint32_t h) {
  return test::painted_bitmap(w, h, [&](std::uint32_t x, std::uint32_t y) {
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                       static_cast<std::uint8_t>((x + y) * 127 / (w + h)), 255};
  });
}

double mean_difference(const RgbaBitmap& a, const RgbaBitmap& b) {
  EXPECT_EQ(a.pixels.size(), b.pixels.size());
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
  return sum / static_cast<double>(a.pixels.size());
}

TEST(ImageDecode, JpegReductionIsTheSmallestThatStillCoversTheFit) {
  struct Case {
    std::uint32_t w, h, fit;
    unsigned denominator;
  };
  const Case cases[] = {
      {4000, 3000, 1200, 2},  // 2000 x 1500 covers 1200 x 900
      {6000, 4000, 1200, 4},  // 1500 x 1000 covers 1200 x 800
      {4000, 3000, 256, 8},   // 500 x 375 covers 256 x 192
      {2401, 1800, 1200, 2},  // libjpeg rounds up: 1201 x 900
      {2300, 1800, 1200, 1},  // 1150 would not cover 1200
      {1300, 100, 1200, 1},   // the long side decides
      {1000, 600, 1200, 1},   // fits already
      {4000, 3000, 0, 1},     // no fit asked: full size
  };
  for (const Case& c : cases)
    EXPECT_EQ(jpeg_reduction_for(c.w, c.h, c.fit), c.denominator) << c.w << "x" << c.h << " in " << c.fit;
}

TEST(ImageDecode, ReducedCopiesFitTheBoxAndShowThePicture) {
  const RgbaBitmap picture = gradient(1600, 1200);
  const Bytes jpeg = encode_jpeg(picture);
  const Bytes png = encode_png(pattern(40, 30, true));

  const ImageDecodeCounts before = image_decode_counts();
  const auto reduced = decode_image_reduced(jpeg, 300, 0, 0);  // decoded at 1/4: 400 x 300
  const ImageDecodeCounts after = image_decode_counts();
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->width, 300u);
  EXPECT_EQ(reduced->height, 225u);
  EXPECT_EQ(after.reduced - before.reduced, 1u);
  EXPECT_EQ(after.full, before.full);
  const auto full = decode(jpeg);
  ASSERT_TRUE(full);
  EXPECT_LT(mean_difference(*reduced, reduce_to_fit(*full, 300)), 1.5);

  // Other formats: the area average of the full decode, exactly; a fitting image as it is.
  const auto png_reduced = decode_image_reduced(png, 20, 0, 0);
  ASSERT_TRUE(png_reduced);
  EXPECT_EQ(*png_reduced, reduce_to_fit(*decode(png), 20));
  EXPECT_EQ(*decode_image_reduced(jpeg, 4000, 0, 0), *full);

  // SVG is rasterized into the target box, then fitted.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
  const auto vector = decode_image_reduced(Bytes(svg.begin(), svg.end()), 50, 80, 80);
  ASSERT_TRUE(vector);
  EXPECT_EQ(vector->width, 50u);

  // What decode_image_bytes refuses, this refuses too.
  Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  EXPECT_FALSE(decode_image_reduced(truncated, 300, 0, 0));
  EXPECT_FALSE(decode_image_reduced(Bytes{'G', 'I', 'F', '8', '9', 'a'}, 300, 0, 0));
  EXPECT_FALSE(decode_image_reduced(Bytes{}, 300, 0, 0));

  // The image limits are those of the full size: a header claiming 60000 x 60000 is refused
  // before anything is allocated, even though an eighth of it would pass them.
  Bytes huge = encode_jpeg(pattern(8, 8, false));
  bool patched = false;
  for (std::size_t i = 0; i + 8 < huge.size() && !patched; ++i) {
    if (huge[i] != 0xFF || huge[i + 1] != 0xC0) continue;  // the frame header: length, precision, height, width
    huge[i + 5] = huge[i + 7] = 60000 >> 8;
    huge[i + 6] = huge[i + 8] = 60000 & 0xFF;
    patched = true;
  }
  ASSERT_TRUE(patched);
  EXPECT_FALSE(decode_image_reduced(huge, 1200, 0, 0));
}

}  // namespace
}  // namespace vantrel
