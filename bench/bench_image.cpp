// Photo pipeline speed on a 24-megapixel photo: decode, the tone pass and each named
// filter, in megapixels per second, beside vips doing comparable work on the same file.
// vips runs as a separate process on a pre-decoded .v copy (except for decode), writing its
// result to a RAM-backed folder when one exists; its start-up (the same kind of call on a 2 x 2
// image) is measured apart, printed, and taken off. Every step runs three times: min / median.
// Ratios are our time over vips's.
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "image/image_adjustments.h"
#include "image/image_decode.h"
#include "image/named_filters.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// Makes a synthetic JPEG in memory and writes it to a scratch folder, so that our decoder works
// from the bytes and vips from the file. The bitmap from the decode step stays in `photo` and is
// the source of the later tone and filter passes. Each timing becomes a bench::Stats in seconds,
// which row() turns into throughput. The vips start-up has to be measured before the first
// vips_seconds() call, since that function subtracts it. The scratch folder holds the input of the
// vips commands and is removed last.
constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr int kRuns = bench::kRuns;
// 6000 x 4000 / 1e6 = 24.0, so a step that takes 0.1 s is shown as 240 Mpx/s.
constexpr double kMegapixels = kWidth * static_cast<double>(kHeight) / 1e6;

// `fn` returns nothing, so a failure cannot show in the Stats: elapsed time is not negative and
// they come out ok. A caller that needs to know keeps its own flag, as the PNG and WebP loop does.
bench::Stats seconds_of(const std::function<void()>& fn) {
  return bench::repeat([&] {
    const double t0 = bench::now_seconds();
    fn();
    return bench::now_seconds() - t0;
  });
}

// A procedural scene with gradients, texture and hard edges, as a camera JPEG would hold.
std::vector<std::uint8_t> make_photo_jpeg() {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* p = rgb.data() + static_cast<std::size_t>(y) * kWidth * 3;
    for (std::uint32_t x = 0; x < kWidth; ++x, p += 3) {
      const double fx = x / static_cast<double>(kWidth), fy = y / static_cast<double>(kHeight);
      const double wave = 0.5 + 0.5 * std::sin(x * 0.013 + std::cos(y * 0.007) * 3.0);
      // Integer division cuts the picture into tiles of 400 x 300; a tile counts when its column
      // plus row divides by 3. At x = 800, y = 300 that is 2 + 1 = 3, so the tile gets more red
      // and less blue, with hard edges around it.
      const bool block = ((x / 400) + (y / 300)) % 3 == 0;
      // The sum can reach 255 + 40 = 295, and converting a double outside the range of a byte is
      // undefined, so the clamp has to come before the cast.
      p[0] = static_cast<std::uint8_t>(std::clamp(255.0 * (0.6 * fx + 0.4 * wave) + (block ? 40 : 0), 0.0, 255.0));
      p[1] =
          static_cast<std::uint8_t>(std::clamp(255.0 * (0.5 * fy + 0.3 * wave) + ((x * 7 + y * 13) % 23), 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(255.0 * (1.0 - fx * fy) * (block ? 0.4 : 1.0), 0.0, 255.0));
    }
  }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Pitch 0 means rows packed without padding. With a null buffer the library allocates the output
  // itself, so the bytes are copied to a vector and the buffer goes back through tjFree.
  tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 92, 0);
  std::vector<std::uint8_t> out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  return out;
}

bool have_vips() { return std::system("vips --version >/dev/null 2>&1") == 0; }

// One vips call, kRuns times, its start-up taken off (vips_startup, set in main).
double g_vips_startup = 0;
// `args` passes through the shell, so quoted groups such as "1.1 1.2 0.9" arrive as one argument.
// The start-up is subtracted from both figures: 0.50 / 0.52 s with a start-up of 0.03 s becomes
// 0.47 / 0.49 s. A very short operation can end at or below zero, and row() then leaves vips out.
bench::Stats vips_seconds(const std::string& args) {
  const std::string cmd = "vips " + args + " >/dev/null 2>&1";
  const bench::Stats whole = bench::repeat([&] {
    const double t0 = bench::now_seconds();
    // One failed run gives -1, which makes the whole Stats not ok.
    return std::system(cmd.c_str()) == 0 ? bench::now_seconds() - t0 : -1.0;
  });
  return whole.minus(g_vips_startup);
}

// Takes seconds and prints rates, so the first figure, from the shortest run, is the highest rate.
// A null `peer` or Stats that are not ok leave only our column; callers pass a default
// bench::Stats{} for that.
void row(const char* step, const bench::Stats& ours, const char* peer, const bench::Stats& theirs) {
  std::printf("%-22s %7.1f / %7.1f Mpx/s", step, kMegapixels / ours.min, kMegapixels / ours.median);
  if (peer && theirs.ok && theirs.min > 0) {
    std::printf("   vips %-8s %7.1f / %7.1f Mpx/s   ours/vips %s", peer, kMegapixels / theirs.min,
                kMegapixels / theirs.median, bench::ratio(ours, theirs).c_str());
  }
  std::printf("\n");
}

}  // namespace

int main() {
  const fs::path dir = fs::exists("/dev/shm") ? fs::path("/dev/shm") / "vantrel-bench-image"
                                              : fs::temp_directory_path() / "vantrel-bench-image";
  fs::create_directories(dir);
  const fs::path jpg = dir / "photo.jpg", raw = dir / "photo.v", out = dir / "out.v", mat = dir / "sepia.mat";
  std::printf("making a %ux%u test photo...\n", kWidth, kHeight);
  const std::vector<std::uint8_t> jpeg = make_photo_jpeg();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // vips reads it.
  std::ofstream(jpg, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // The first line gives the matrix size; each later row holds the weights of red, green and blue
  // for one output channel.
  std::ofstream(mat) << "3 3\n0.393 0.769 0.189\n0.349 0.686 0.168\n0.272 0.534 0.131\n";
  const bool vips = have_vips();
  if (vips) {
    std::system(("vips copy " + jpg.string() + " " + raw.string()).c_str());
    const fs::path tiny = dir / "tiny.v";
    std::system(("vips black " + tiny.string() + " 2 2 --bands 3 >/dev/null 2>&1").c_str());
    const std::string call = "vips copy " + tiny.string() + " " + (dir / "tiny_out.v").string() + " >/dev/null 2>&1";
    const bench::Stats startup = bench::repeat([&] {
      const double t0 = bench::now_seconds();
      return std::system(call.c_str()) == 0 ? bench::now_seconds() - t0 : -1.0;
    });
    g_vips_startup = startup.median;
    std::printf("vips start-up (a 2 x 2 copy, through the shell): %s ms, taken off every vips figure\n",
                bench::ms(startup).c_str());
  }
  // The leading space lets this be appended straight after an input path.
  const std::string o = " " + out.string();

  std::printf("%.1f Mpx JPEG, %zu bytes, min / median of %d runs%s\n\n", kMegapixels, jpeg.size(), kRuns,
              vips ? "" : " (vips not found: no ratios)");
  RgbaBitmap photo;
  // Each run replaces `photo`, and the last bitmap stays for all the passes below.
  const bench::Stats decode = seconds_of([&] { photo = *decode_image_bytes(jpeg, 0, 0); });
  row("decode (JPEG)", decode, "copy", vips ? vips_seconds("copy " + jpg.string() + o) : bench::Stats{});

  // The other raster formats, made from the same photo by vips itself.
  if (vips) {
    for (const char* ext : {"png", "webp"}) {
      const fs::path file = dir / (std::string("photo.") + ext);
      // vips picks the format from the suffix. If it cannot write this one, the format is skipped.
      if (std::system(("vips copy " + jpg.string() + " " + file.string() + " >/dev/null 2>&1").c_str()) != 0) continue;
      std::ifstream in(file, std::ios::binary);
      // The extra parentheses keep this from being parsed as a function declaration.
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bool ok = true;
      // After one failed decode the remaining runs skip the work, so their times mean nothing;
      // `ok` then suppresses the row.
      const bench::Stats t = seconds_of([&] { ok = ok && decode_image_bytes(bytes, 0, 0).has_value(); });
      const std::string label = std::string("decode (") + ext + ")";
      if (ok) row(label.c_str(), t, "copy", vips_seconds("copy " + file.string() + o));
    }
  }

  RgbaBitmap work;
  auto timed = [&](const std::function<void(RgbaBitmap&)>& pass) {
    return bench::repeat([&] {
      // The passes change the bitmap in place, so each run needs fresh pixels, or the second would
      // filter the result of the first. The copy is made before the clock starts and is not
      // counted.
      work = photo;
      const double t0 = bench::now_seconds();
      pass(work);
      return bench::now_seconds() - t0;
    });
  };
  const bench::Stats tone = timed([](RgbaBitmap& b) { apply_tone(b, 0.3f, 1.1f, 1.2f, 0.2f); });
  row("tone", tone, "linear",
      vips ? vips_seconds("linear " + raw.string() + o + " \"1.1 1.2 0.9\" \"4 8 -3\" --uchar") : bench::Stats{});

  // A null vips_op means the filter is timed without a peer, and vips_args is then not used.
  struct Peer {
    ImageFilter filter;
    const char* name;
    const char* vips_op;
    std::string vips_args;
  } filters[] = {
      {ImageFilter::Comic, "comic", nullptr, ""},
      {ImageFilter::Noir, "noir", nullptr, ""},
      {ImageFilter::Process, "process", "linear",
       "linear " + raw.string() + o + " \"0.92 1.04 0.85\" \"16 8 24\" --uchar"},
      {ImageFilter::Posterize, "posterize", nullptr, ""},
      {ImageFilter::LineArt, "lineArt", nullptr, ""},
      {ImageFilter::Halftone, "halftone", nullptr, ""},
      {ImageFilter::DotScreen, "dotScreen", nullptr, ""},
      {ImageFilter::Sepia, "sepia", "recomb", "recomb " + raw.string() + o + " " + mat.string()},
      {ImageFilter::Chrome, "chrome", nullptr, ""},
      {ImageFilter::Instant, "instant", nullptr, ""},
      {ImageFilter::Tonal, "tonal", nullptr, ""},
      {ImageFilter::Bloom, "bloom", nullptr, ""},
      {ImageFilter::Gloom, "gloom", nullptr, ""},
      {ImageFilter::Pixellate, "pixellate", nullptr, ""},
      {ImageFilter::Crystallize, "crystallize", nullptr, ""},
      {ImageFilter::EdgeWork, "edgeWork", "sobel", "sobel " + raw.string() + o},
      {ImageFilter::Vignette, "vignette", nullptr, ""},
  };
  for (const auto& f : filters) {
    const bench::Stats t = timed([&](RgbaBitmap& b) { apply_named_filter_in_place(b, f.filter, 1.0f); });
    const std::string label = std::string("filter ") + f.name;
    // The vips command runs only when vips was found and the filter has a peer.
    row(label.c_str(), t, f.vips_op, vips && f.vips_op ? vips_seconds(f.vips_args) : bench::Stats{});
  }
  if (vips) {
    // Same arithmetic, different rounding rules: report how far the pixels differ.
    auto compare = [&](ImageFilter filter, const std::string& vips_cmd, const char* what) {
      const fs::path png = dir / "cmp.png";
      // The vips result is saved as PNG, which is lossless, and read back with our own decoder, so
      // both sides have the same pixel layout. vips started from its own decode of the JPEG, so
      // differences between the two decoders are counted as well.
      if (std::system(("vips " + vips_cmd + " >/dev/null 2>&1 && vips pngsave " + out.string() + " " + png.string() +
                       " --compression 0 >/dev/null 2>&1")
                          .c_str()) != 0)
        return;
      std::ifstream in(png, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto theirs = decode_image_bytes(bytes, 0, 0);
      const RgbaBitmap ours = apply_named_filter(photo, filter, 1.0f);
      // The loop below indexes both buffers with one counter, so unequal sizes end the comparison
      // without a printed line.
      if (!theirs || theirs->pixels.size() != ours.pixels.size()) return;
      int worst = 0;
      std::size_t differ = 0;
      for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        // Every fourth byte is alpha and is left out, which is why the percentage below divides by
        // 0.75 of the bytes: 96,000,000 bytes hold 72,000,000 colour channels, and 720,000
        // differing ones print as 1.00%.
        if (i % 4 == 3) continue;
        const int d = std::abs(int{ours.pixels[i]} - int{theirs->pixels[i]});
        worst = std::max(worst, d);
        differ += d != 0;
      }
      std::printf("pixels vs vips %-8s largest difference %d, %.2f%% of channels differ\n", what, worst,
                  100.0 * static_cast<double>(differ) / (ours.pixels.size() * 0.75));
    };
    std::printf("\n");
    compare(ImageFilter::Process, "linear " + raw.string() + o + " \"0.92 1.04 0.85\" \"16 8 24\" --uchar", "linear");
    // recomb produces floating-point pixels, so a second command casts them to bytes before the
    // comparison. compare() puts "vips" only before the first command; the one after && has to
    // name it itself.
    compare(ImageFilter::Sepia,
            "recomb " + raw.string() + " " + (dir / "f.v").string() + " " + mat.string() + " && vips cast " +
                (dir / "f.v").string() + o + " uchar",
            "recomb");
  }
  const bench::Stats mixed = timed([](RgbaBitmap& b) { apply_named_filter_in_place(b, ImageFilter::Sepia, 0.6f); });
  row("filter sepia at 0.6", mixed, nullptr, bench::Stats{});
  fs::remove_all(dir);
  return 0;
}
