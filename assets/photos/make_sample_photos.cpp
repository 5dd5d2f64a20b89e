// Makes the four photographs of the sample page: procedural scenes of a rooftop
// chase at dusk, encoded as lossy WebP. Run once; the files are committed, since
// encoder versions differ and the program carries the bytes as they are.
//
//   g++ -std=c++20 -O2 -o /tmp/make_sample_photos assets/photos/make_sample_photos.cpp -lwebp
//   /tmp/make_sample_photos assets/photos
//
// Each scene is encoded at the quality whose file size lands nearest its target.
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 255 but may leave that range while grit and grain are added; to_bytes
// clamps them at the end.
struct Rgb {
  float r, g, b;
};

// Clamping t keeps the result between a and b, so callers may pass factors below 0 or above 1.
Rgb mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Small deterministic generator so that a rerun gives the same pictures.
struct Rng {
  // Must not start at zero: shifts and xors of zero give zero for ever.
  std::uint64_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 11);
  }
  // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  float unit() { return static_cast<float>(next() & 0xFFFFFF) / 16777216.0f; }
};

// Depends on its arguments alone, so noise takes nothing from the Rng sequence. Unsigned
// arithmetic wraps by definition, which also makes negative coordinates usable.
float hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float value_noise(float x, float y, std::uint32_t seed) {
  // floor, not a bare cast, keeps the fraction in 0 to 1 for negative coordinates too.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  // Smoothstep flattens the slope at the lattice points, so cell borders show no creases: 0.25
  // becomes 0.156, and 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash2(xi, yi, seed), b = hash2(xi + 1, yi, seed);
  float c = hash2(xi, yi + 1, seed), d = hash2(xi + 1, yi + 1, seed);
  // Bilinear blend of the four corners; with fx = fy = 1 the terms cancel down to d.
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Adds five layers of noise, each about twice as fine and half as strong as the one before. The
// weights sum to 0.96875, so the result stays below that.
float fbm(float x, float y, std::uint32_t seed) {
  float sum = 0, amp = 0.5f;
  for (int i = 0; i < 5; ++i) {
    sum += amp * value_noise(x, y, seed + static_cast<std::uint32_t>(i));
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum;
}

struct Image {
  int w, h;
  std::vector<Rgb> px;
  Image(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_)) {}
  // Row by row, with no bounds check: callers must clip first.
  Rgb& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
};

// Sky from the horizon colour up to the zenith colour, with soft clouds.
void paint_sky(Image& im, Rgb zenith, Rgb horizon, float horizon_y, std::uint32_t seed) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      float t = static_cast<float>(y) / horizon_y;
      // The power holds the zenith colour longer: halfway to the horizon the mix is only 0.33.
      Rgb c = mix(zenith, horizon, std::pow(std::clamp(t, 0.0f, 1.0f), 1.6f));
      // The larger divisor across stretches the clouds sideways.
      float cloud = fbm(static_cast<float>(x) / 260.0f, static_cast<float>(y) / 90.0f, seed);
      // Noise up to 0.52 gives clear sky; the cloud strength reaches its cap of 0.55 at about
      // 0.70.
      float k = std::clamp((cloud - 0.52f) * 3.0f, 0.0f, 0.55f);
      // t is unclamped here, so clouds fade further below the horizon. Where the factor turns
      // negative, past t = 2, mix clamps it to no cloud.
      im.at(x, y) = mix(c, Rgb{255, 170, 140}, k * (1.0f - t * 0.5f));
    }
}

// x1 and y1 are exclusive. Clipping lets callers pass shapes that hang over an edge: x from -10 to
// 30 paints columns 0 to 29, and an inverted range paints nothing.
void fill_rect(Image& im, int x0, int y0, int x1, int y1, Rgb c) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, im.w), y1 = std::min(y1, im.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) im.at(x, y) = c;
}

// A row of buildings whose tops lie around base_y, with lit windows.
void paint_skyline(Image& im, Rng& rng, int base_y, int min_w, int max_w, int max_h, Rgb body, float window_chance,
                   int window) {
  // Starts up to 39 pixels left of the image, so the edge can cut through the first building.
  int x = -static_cast<int>(rng.next() % 40);
  while (x < im.w) {
    // max_w must exceed min_w, or the remainder would divide by zero. 50 and 150 give widths of 50
    // to 149.
    int bw = min_w + static_cast<int>(rng.next() % static_cast<std::uint32_t>(max_w - min_w));
    int bh = max_h / 3 + static_cast<int>(rng.next() % static_cast<std::uint32_t>(max_h));
    int top = base_y - bh;
    Rgb shade = mix(body, Rgb{0, 0, 0}, rng.unit() * 0.35f);
    // Filled down to the image's bottom, not to base_y, so no sky shows beneath; nearer layers
    // painted later cover the lower part.
    fill_rect(im, x, top, x + bw, im.h, shade);
    if (rng.unit() < 0.3f) fill_rect(im, x + bw / 2 - 2, top - bh / 5, x + bw / 2 + 2, top, shade);  // antenna
    // Windows and the gaps between them are equally wide. Each window draws from rng whether lit
    // or not, so changing the grid changes everything drawn after it.
    for (int wy = top + window; wy + window < im.h; wy += window * 2)
      for (int wx = x + window; wx + window < x + bw; wx += window * 2)
        if (rng.unit() < window_chance) {
          Rgb lit = mix(Rgb{255, 214, 120}, Rgb{255, 246, 200}, rng.unit());
          fill_rect(im, wx, wy, wx + window, wy + window, lit);
        }
    x += bw + static_cast<int>(rng.next() % 12);
  }
}

// Roof tops in the foreground: flat slabs with parapets, water tanks and vents.
void paint_rooftops(Image& im, Rng& rng, int top_y, Rgb roof, Rgb edge) {
  int x = 0;
  while (x < im.w) {
    int rw = im.w / 5 + static_cast<int>(rng.next() % static_cast<std::uint32_t>(im.w / 3));
    int ry = top_y + static_cast<int>(rng.next() % static_cast<std::uint32_t>(std::max(1, im.h / 12)));
    for (int y = ry; y < im.h; ++y)
      for (int xx = std::max(x, 0); xx < std::min(x + rw, im.w); ++xx) {
        // Uses image coordinates and a fixed seed, so the grain runs on across neighbouring slabs
        // and takes no draws from rng.
        float grit = fbm(static_cast<float>(xx) / 14.0f, static_cast<float>(y) / 14.0f, 77) - 0.5f;
        float depth = static_cast<float>(y - ry) / static_cast<float>(im.h - ry + 1);
        Rgb c = mix(roof, Rgb{20, 18, 28}, depth * 0.6f);
        im.at(xx, y) = {c.r + grit * 40, c.g + grit * 36, c.b + grit * 34};
      }
    // Painted after the slab, whose top rows it covers.
    fill_rect(im, x, ry, x + rw, ry + im.h / 90 + 4, edge);
    if (rng.unit() < 0.7f) {  // water tank on legs
      int tx = x + rw / 4 + static_cast<int>(rng.next() % static_cast<std::uint32_t>(rw / 2 + 1));
      int tw = im.w / 30 + 10, th = im.h / 14;
      // The tank floats half its height above the roof and the legs fill that gap. In an image
      // 1800 high, th is 128, so it spans ry - 192 to ry - 64.
      fill_rect(im, tx, ry - th - th / 2, tx + tw, ry - th / 2, mix(edge, roof, 0.5f));
      fill_rect(im, tx + 2, ry - th / 2, tx + 5, ry, edge);
      fill_rect(im, tx + tw - 5, ry - th / 2, tx + tw - 2, ry, edge);
    }
    x += rw;
  }
}

// A courier mid-leap: a dark silhouette with a satchel, and speed streaks.
void paint_runner(Image& im, float cx, float cy, float scale, Rgb ink) {
  // Clips each pixel itself, so a figure may reach past the image's edge.
  auto disc = [&](float px, float py, float r) {
    for (int y = static_cast<int>(py - r); y <= static_cast<int>(py + r); ++y)
      for (int x = static_cast<int>(px - r); x <= static_cast<int>(px + r); ++x)
        if (x >= 0 && y >= 0 && x < im.w && y < im.h && (x - px) * (x - px) + (y - py) * (y - py) <= r * r)
          im.at(x, y) = ink;
  };
  // 41 overlapping discs make a round-ended stroke. Their spacing must stay well below r or the
  // edge turns bumpy; the body's is about 1.4 * s against a radius of 11 * s.
  auto limb = [&](float x0, float y0, float x1, float y1, float r) {
    for (int i = 0; i <= 40; ++i) {
      float t = static_cast<float>(i) / 40.0f;
      disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r);
    }
  };
  float s = scale;
  disc(cx, cy - 60 * s, 14 * s);                                  // head
  limb(cx, cy - 45 * s, cx - 10 * s, cy + 10 * s, 11 * s);        // body
  limb(cx - 10 * s, cy + 10 * s, cx + 30 * s, cy + 30 * s, 7 * s);  // front leg
  limb(cx - 10 * s, cy + 10 * s, cx - 50 * s, cy + 20 * s, 7 * s);  // back leg
  limb(cx, cy - 35 * s, cx + 40 * s, cy - 55 * s, 6 * s);         // reaching arm
  limb(cx, cy - 35 * s, cx - 35 * s, cy - 15 * s, 6 * s);
  disc(cx - 18 * s, cy - 20 * s, 16 * s);                          // satchel
  // Streaks end at least 80 * s behind the centre, clear of the back foot, which reaches about 57
  // * s. i % 3 staggers their ends.
  for (int i = 0; i < 7; ++i) {
    int y = static_cast<int>(cy - 60 * s + static_cast<float>(i) * 14 * s);
    fill_rect(im, static_cast<int>(cx - 260 * s), y, static_cast<int>(cx - 80 * s - static_cast<float>(i % 3) * 30 * s),
              y + std::max(2, static_cast<int>(2 * s)), mix(ink, Rgb{255, 240, 220}, 0.7f));
  }
}

// Film grain and a slight vignette, so the encoder sees a photograph.
void finish(Image& im, Rng& rng, float grain) {
  // Has to run after all painting, since later shapes would lack grain and vignette. It takes one
  // draw per pixel, row by row.
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      float dx = (static_cast<float>(x) / static_cast<float>(im.w) - 0.5f) * 2;
      float dy = (static_cast<float>(y) / static_cast<float>(im.h) - 0.5f) * 2;
      // The centre keeps full brightness and the corners, where dx * dx + dy * dy is 2, drop to
      // 0.78.
      float v = 1.0f - 0.22f * (dx * dx + dy * dy) / 2;
      // One value for all three channels keeps the grain grey; a grain of 14 shifts them by up to
      // 7 either way.
      float n = (rng.unit() - 0.5f) * grain;
      Rgb& p = im.at(x, y);
      p = {p.r * v + n, p.g * v + n, p.b * v + n};
    }
}

std::vector<std::uint8_t> to_bytes(const Image& im) {
  std::vector<std::uint8_t> out(im.px.size() * 3);
  for (std::size_t i = 0; i < im.px.size(); ++i) {
    // Clamped before the cast, because converting an out-of-range float to a byte is undefined.
    out[i * 3] = static_cast<std::uint8_t>(std::clamp(im.px[i].r, 0.0f, 255.0f));
    out[i * 3 + 1] = static_cast<std::uint8_t>(std::clamp(im.px[i].g, 0.0f, 255.0f));
    out[i * 3 + 2] = static_cast<std::uint8_t>(std::clamp(im.px[i].b, 0.0f, 255.0f));
  }
  return out;
}

// Like the other scenes, it paints from back to front with one seeded generator, so the order of
// calls fixes both what covers what and which random numbers each layer gets.
Image skyline_at_dusk() {  // photo 1: the city skyline at dusk
  Image im(1920, 1081);
  Rng rng{0x5EED0001};
  paint_sky(im, Rgb{38, 40, 98}, Rgb{255, 140, 84}, 760, 11);
  paint_skyline(im, rng, 820, 50, 150, 420, Rgb{60, 50, 88}, 0.10f, 6);
  paint_skyline(im, rng, 980, 80, 220, 300, Rgb{34, 28, 52}, 0.22f, 8);
  finish(im, rng, 14);
  return im;
}

Image rooftops_portrait() {  // photo 2: the courier leaps between roofs
  Image im(1440, 1800);
  Rng rng{0x5EED0002};
  paint_sky(im, Rgb{54, 44, 110}, Rgb{250, 120, 96}, 1100, 23);
  paint_skyline(im, rng, 1150, 60, 160, 500, Rgb{70, 56, 96}, 0.12f, 7);
  paint_rooftops(im, rng, 1320, Rgb{92, 72, 84}, Rgb{40, 30, 42});
  paint_runner(im, 760, 900, 2.6f, Rgb{22, 18, 30});
  finish(im, rng, 16);
  return im;
}

Image alley_chase() {  // photo 3: a chase across the roofs seen from above
  Image im(1600, 1067);
  Rng rng{0x5EED0003};
  paint_sky(im, Rgb{28, 34, 80}, Rgb{236, 110, 90}, 420, 37);
  paint_skyline(im, rng, 470, 40, 120, 260, Rgb{50, 44, 80}, 0.15f, 5);
  paint_rooftops(im, rng, 560, Rgb{110, 96, 104}, Rgb{46, 38, 50});
  paint_runner(im, 520, 600, 1.6f, Rgb{20, 16, 28});
  paint_runner(im, 1150, 660, 1.3f, Rgb{120, 20, 30});
  finish(im, rng, 22);
  return im;
}

Image home_at_night() {  // photo 4: the tall block where the delivery ends
  Image im(1920, 2400);
  Rng rng{0x5EED0004};
  paint_sky(im, Rgb{14, 18, 52}, Rgb{120, 70, 120}, 1200, 53);
  // Stars come before the buildings, which then hide those behind them.
  for (int i = 0; i < 400; ++i) {  // stars
    int x = static_cast<int>(rng.next() % 1920), y = static_cast<int>(rng.next() % 900);
    fill_rect(im, x, y, x + 2, y + 2, Rgb{230, 230, 255});
  }
  paint_skyline(im, rng, 1500, 80, 200, 700, Rgb{36, 30, 64}, 0.25f, 9);
  fill_rect(im, 620, 500, 1300, 2400, Rgb{58, 46, 72});  // the home block
  for (int y = 560; y < 2300; y += 110)
    for (int x = 680; x < 1240; x += 120) {
      // Lights every third window along diagonals without using rng: in the top row the sums are
      // 10, 11 and 12, so the third window is the first one lit.
      Rgb lit = (x / 120 + y / 110) % 3 == 0 ? Rgb{255, 210, 110} : Rgb{40, 34, 56};
      fill_rect(im, x, y, x + 70, y + 60, lit);
    }
  paint_rooftops(im, rng, 2000, Rgb{84, 66, 80}, Rgb{30, 24, 36});
  finish(im, rng, 12);
  return im;
}

// Halves the quality range 14 times and keeps the closest encoding seen, which need not be the
// last. A failed encode returns before the file is opened, leaving an existing one untouched.
bool write_nearest(const Image& im, std::size_t target, const std::string& path) {
  std::vector<std::uint8_t> rgb = to_bytes(im);
  std::vector<std::uint8_t> best;
  float lo = 1, hi = 100;
  for (int step = 0; step < 14; ++step) {  // file size grows with quality
    float q = (lo + hi) / 2;
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeRGB(rgb.data(), im.w, im.h, im.w * 3, q, &out);
    if (n == 0) return false;
    // Sizes are unsigned, so the smaller is always subtracted from the larger; otherwise the
    // difference would wrap.
    if (best.empty() || (n > target ? n - target : target - n) <
                            (best.size() > target ? best.size() - target : target - best.size()))
      best.assign(out, out + n);
    // libwebp allocated the buffer, so its own function must free it, once the bytes are copied.
    WebPFree(out);
    (n > target ? hi : lo) = q;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(best.data(), 1, best.size(), f) == best.size();
  // Closing flushes buffered bytes and can fail too. fclose stands first so that the file is
  // closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  std::printf("%s: %dx%d, %zu bytes (target %zu)\n", path.c_str(), im.w, im.h, best.size(), target);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  // && stops at the first failure, so later photos are not made and the exit code is 1. The folder
  // must already exist, as fopen does not create it.
  bool ok = write_nearest(skyline_at_dusk(), 283446, dir + "/sample_photo_1.webp") &&
            write_nearest(rooftops_portrait(), 349680, dir + "/sample_photo_2.webp") &&
            write_nearest(alley_chase(), 391278, dir + "/sample_photo_3.webp") &&
            write_nearest(home_at_night(), 424338, dir + "/sample_photo_4.webp");
  return ok ? 0 : 1;
}
