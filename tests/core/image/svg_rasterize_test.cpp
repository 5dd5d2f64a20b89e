/*
 * Feeds hand-built SVG text to the sniffer, the rasterizer and the general image decoder, then
 * compares the answers, sizes and pixels. The size table reads just the dimensions of the result,
 * while the drawing tests sample single pixels or require a wholly transparent bitmap. Pixels are
 * four bytes in the order red, green, blue, alpha, with color not multiplied by alpha. A small red
 * PNG built in memory serves twice: as a file on disk that must not show up in the drawing, and as
 * embedded data that must.
 */
#include "image/svg_rasterize.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "image/image_decode.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// The span borrows the string's storage, so the string has to outlive each use. Passing a
// temporary, as in as_bytes(head + ref + "</svg>"), works because the temporary lasts until the
// end of the full expression.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Starting at 3 and stepping by 4 visits just the alpha bytes. A bitmap with no pixels also
// passes, so callers first assert that rasterizing gave a result.
bool fully_transparent(const RgbaBitmap& b) {
  for (std::size_t i = 3; i < b.pixels.size(); i += 4)
    if (b.pixels[i] != 0) return false;
  return true;
}

TEST(SvgSniff, Table) {
  // A 96-byte window whose last byte starts a three-byte character (U+4E2D).
  std::string cut = "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>";
  // The opening text is 47 bytes, so 48 letters are added and the first byte of the next character
  // lands at index 95, the last one inside the window.
  cut += std::string(95 - cut.size(), 'a');
  cut += "\xE4\xB8\xAD</title></svg>";
  // Guards the padding arithmetic, since the two cut cases below mean nothing if the character
  // starts elsewhere. The cast is needed because plain char may be signed, and 0xE4 would then
  // compare as a negative number.
  ASSERT_EQ(static_cast<unsigned char>(cut[95]), 0xE4);
  struct Case {
    std::string text;
    bool svg;
  } cases[] = {
      {"<svg/>", true},
      {"<?xml version=\"1.0\"?><svg/>", true},
      {"  \r\n\t<svg/>", true},
      {"\xE3\x80\x80<svg/>", true},       // ideographic space is Unicode white space
      {"\xEF\xBB\xBF<svg/>", true},       // a byte-order mark is skipped
      {"\xEF\xBB\xBF  <?xml?>", true},
      {"hello <svg/>", false},
      {"<SVG/>", false},
      {"<sv", false},
      {"<?xm", false},
      {"<?xml", true},
      {"<html><svg/>", false},
      {"\xFF<svg/>", false},              // not UTF-8
      {"<svg \xC3(/>", false},            // broken sequence inside the window
      {cut, true},                        // a character cut by the window still counts
      {cut.substr(0, 96), false},         // ... but a file that ends mid-character is broken
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(looks_like_svg(as_bytes(c.text)), c.svg) << c.text;
}

// The drawing keeps its aspect and is scaled by the smaller of target width / width and target
// height / height. For 200 x 50 into 100 x 100 the ratios are 0.5 and 2, so 0.5 wins and gives 100
// x 25. Small drawings are enlarged too: 10 x 30 into 90 x 90 takes 3 and gives 30 x 90. A target
// of 0 x 0 acts as 16 x 16, so the 40 x 20 viewBox comes out as 16 x 8.
TEST(SvgRasterize, SizeTable) {
  struct Case {
    std::string attrs;
    std::uint32_t tw, th, w, h;
  } cases[] = {
      {"width=\"24\" height=\"24\"", 0, 0, 16, 16},
      {"width=\"24\" height=\"24\"", 300, 100, 100, 100},
      {"width=\"200\" height=\"50\"", 100, 100, 100, 25},
      {"width=\"10\" height=\"30\"", 90, 90, 30, 90},
      {"width=\"1in\" height=\"0.5in\"", 96, 96, 96, 48},        // 96 DPI
      {"width=\"72pt\" height=\"36pt\"", 200, 200, 200, 100},
      {"", 50, 50, 50, 50},                                        // no size: 100 x 100
      {"", 300, 150, 150, 150},
      {"viewBox=\"0 0 40 20\"", 80, 80, 80, 40},                   // viewBox size
      {"viewBox=\"0 0 40 20\"", 0, 0, 16, 8},
      {"width=\"100%\" height=\"100%\" viewBox=\"0 0 30 60\"", 60, 60, 30, 60},
      {"width=\"50\" viewBox=\"0 0 40 20\"", 200, 200, 200, 100},  // height follows the aspect
      {"width=\"1\" height=\"1000\"", 16, 16, 1, 16},             // each side at least 1
      {"width=\"3\" height=\"1000\"", 500, 500, 2, 500},          // 1.5 rounds up
  };
  for (const auto& c : cases) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + c.attrs +
                            "><rect width=\"100%\" height=\"100%\" fill=\"#00f\"/></svg>";
    auto got = rasterize_svg(as_bytes(svg), c.tw, c.th);
    ASSERT_TRUE(got) << c.attrs;
    EXPECT_EQ(got->width, c.w) << c.attrs << " at " << c.tw << "x" << c.th;
    EXPECT_EQ(got->height, c.h) << c.attrs << " at " << c.tw << "x" << c.th;
  }
}

// Calls decode_image_bytes and not rasterize_svg, so the route from sniffed bytes to the
// rasterizer is covered as well. Source and target are both 20 x 20, so the scale is 1: rows 0 to
// 9 are red and rows 10 to 19 are half-transparent white. Rows 5 and 15 are sampled because they
// lie well away from the border between the two.
TEST(SvgRasterize, DrawsOpaqueShapesStraight) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
      "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/>"
      "<rect y=\"10\" width=\"20\" height=\"10\" fill=\"#ffffff\" fill-opacity=\"0.5\"/></svg>";
  test::save_corpus("decode_image", "svg_rects", svg);
  auto got = decode_image_bytes(as_bytes(svg), 20, 20);
  ASSERT_TRUE(got);
  const std::uint8_t* top = got->row(5) + 5 * 4;
  // Widened to int so that a mismatch prints as plain numbers.
  EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{255, 0, 0, 255}));
  const std::uint8_t* bottom = got->row(15) + 5 * 4;
  EXPECT_EQ(bottom[0], 255);  // white at half alpha stays white
  // Half of 255 is 127.5, so the tolerance of 1 accepts rounding in either direction.
  EXPECT_NEAR(bottom[3], 128, 1);
}

// Each channel becomes value * 255 / alpha, rounded down: 64 * 255 / 128 is 127.5 and gives 127.
// Zero alpha has to be handled apart, since it would divide by zero; the result is all zeros
// whatever color came in. A channel larger than its alpha is not a valid premultiplied value, and
// 250 * 255 / 100 = 637 would not fit in a byte without the cap.
TEST(SvgRasterize, StraightAlphaConversion) {
  EXPECT_EQ(straight_from_premultiplied(64, 0, 0, 128), (StraightPixel{127, 0, 0, 128}));
  EXPECT_EQ(straight_from_premultiplied(9, 9, 9, 0), (StraightPixel{0, 0, 0, 0}));
  EXPECT_EQ(straight_from_premultiplied(10, 20, 30, 255), (StraightPixel{10, 20, 30, 255}));
  EXPECT_EQ(straight_from_premultiplied(200, 200, 1, 200), (StraightPixel{255, 255, 1, 200}));
  EXPECT_EQ(straight_from_premultiplied(250, 0, 0, 100), (StraightPixel{255, 0, 0, 100}));  // capped at 255
}

// Neither document holds any shape besides its text, so a single pixel with nonzero alpha would
// mean that text was drawn. Rasterizing must still succeed: the text is left out, and the document
// is not refused.
TEST(SvgRasterize, TextIsNeverDrawn) {
  const std::string svgs[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
      "<text x=\"2\" y=\"40\" font-size=\"40\" fill=\"#000\">Hi<tspan>!</tspan></text></svg>",
      // the document insisting on showing its text does not win
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
      "<style>text { display: inline !important; visibility: visible !important; }</style>"
      "<text x=\"2\" y=\"40\" font-size=\"40\" style=\"display:inline\">Hi</text></svg>",
  };
  test::save_corpus("decode_image", "svg_text", svgs[1]);
  for (const auto& svg : svgs) {
    auto got = rasterize_svg(as_bytes(svg), 64, 64);
    ASSERT_TRUE(got);
    EXPECT_TRUE(fully_transparent(*got)) << svg;
  }
}

std::string red_png_bytes() {
  std::vector<std::uint8_t> px(8 * 8 * 4);
  // The buffer starts zeroed, so setting the first and fourth byte of each pixel is enough for
  // opaque red.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = 255;
    px[i + 3] = 255;
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = 8;
  img.height = 8;
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes no image data and stores the needed byte count in size, which
  // the string is then sized from. The row stride of 0 means tightly packed rows, and the null
  // colormap fits a format that has no palette.
  png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
  // The second call sets size to the bytes really written, so this keeps any unused tail out of
  // the PNG.
  out.resize(size);
  return out;
}

// Packs three bytes into a 24-bit number and reads it back as four 6-bit table indexes. At the end
// of the input the absent bytes count as zero and their places become '=': the single byte 'M'
// (0x4D) gives indexes 19 and 16, so "TQ==".
std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint8_t>(in[i]) << 16;
    // The cast to an unsigned byte matters for values of 0x80 and up, such as the 0x89 that opens
    // a PNG. A signed char would be sign-extended, and the OR would overwrite the byte already
    // placed above it.
    if (i + 1 < in.size()) v |= static_cast<std::uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<std::uint8_t>(in[i + 2]);
    out += t[(v >> 18) & 63];
    out += t[(v >> 12) & 63];
    out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? t[v & 63] : '=';
  }
  return out;
}

// The PNG really is written to the scratch directory, so a blank result for the absolute image
// paths cannot be put down to an absent file. A reference that is not followed leaves its element
// undrawn, but the document as a whole still rasterizes.
TEST(SvgRasterize, OutsideFilesAreNeverRead) {
  const auto dir = test::scratch_dir("svg-external");
  const auto red = dir / "red.png";
  test::write_file(red, red_png_bytes());
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"16\" height=\"16\">";
  const std::string refs[] = {
      "<image width=\"16\" height=\"16\" href=\"file://" + red.string() + "\"/>",
      "<image width=\"16\" height=\"16\" xlink:href=\"" + red.string() + "\"/>",
      "<image width=\"16\" height=\"16\" href=\"red.png\"/>",
      "<use href=\"file://" + red.string() + "#x\"/>",
  };
  for (const auto& ref : refs) {
    auto got = rasterize_svg(as_bytes(head + ref + "</svg>"), 16, 16);
    ASSERT_TRUE(got) << ref;
    EXPECT_TRUE(fully_transparent(*got)) << ref;
  }
  // Embedded data is part of the document and does draw.
  const std::string inline_image =
      head + "<image width=\"16\" height=\"16\" href=\"data:image/png;base64," + base64(red_png_bytes()) + "\"/></svg>";
  // This is the control for the loop above: the same red image does draw when embedded, so the
  // blank results are not caused by image elements being unsupported. Row 8, column 8 is in the
  // middle of the 16 x 16 output.
  auto got = rasterize_svg(as_bytes(inline_image), 16, 16);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->row(8)[8 * 4 + 0], 255);
  EXPECT_EQ(got->row(8)[8 * 4 + 3], 255);
}

TEST(SvgRasterize, BrokenSvgGivesNothingAndNeverReachesRasterDecoders) {
  const std::string broken[] = {"<svg", "<svg><rect></svg>", "<?xml version=\"1.0\"?><not-closed>",
                                "<?xml version=\"1.0\"?>\x89PNG"};
  for (const auto& s : broken) EXPECT_FALSE(decode_image_bytes(as_bytes(s), 32, 32)) << s;
  // Absurd targets: the pixmap cannot be made, so nothing.
  const std::string ok = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
  // Each side fits in 32 bits, but the square at four bytes a pixel needs 6.4e19 bytes, beyond
  // even a 64-bit count. The failure has to come back as an empty result.
  EXPECT_FALSE(rasterize_svg(as_bytes(ok), 4000000000u, 4000000000u));
  // The same document works at 1 x 1, so the failure above comes from the target size. It also
  // shows that a drawing without any shapes counts as a success.
  EXPECT_TRUE(rasterize_svg(as_bytes(ok), 1, 1));
}

// Internal entities are expanded text, nothing more: the drawing decodes. (The
// system XML parser leaks a little per entity; the sanitizer and fuzz runs
// suppress its frames, so this test and the seed keep those runs honest.)
TEST(SvgRasterize, InternalEntitiesDecode) {
  const std::string svg =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY red \"#ff0000\"><!ENTITY note \"a note\">]>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
      "<desc>&note;&note;</desc><rect width=\"10\" height=\"10\" fill=\"&red;\"/></svg>";
  test::save_corpus("decode_image", "svg_internal_entities", svg);
  auto got = decode_image_bytes(as_bytes(svg), 10, 10);
  ASSERT_TRUE(got);
  // The fill is given only through &red;, so this pixel is red only if the entity was expanded
  // inside the attribute.
  const std::uint8_t* mid = got->row(5) + 5 * 4;
  EXPECT_EQ(std::vector<int>(mid, mid + 4), (std::vector<int>{255, 0, 0, 255}));
}

}  // namespace
}  // namespace vantrel
