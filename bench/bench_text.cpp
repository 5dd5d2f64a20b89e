// Lays out and draws the sample page's balloon and caption texts and its lettering
// at 300 DPI on a page-sized pixmap, and prints the time per page. Then renders
// lettering elements of 1, 8 and 64 KB of text at 72 DPI and prints the time per
// KB, which stays flat when lettering costs time linear in its text.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/color.h"
#include "model/sample_project.h"
#include "render/paint/pixmap.h"
#include "render/text/font_set.h"
#include "render/text/lettering.h"
#include "render/text/text_block.h"
#include "util/numeric.h"

using namespace vantrel;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Text-box insets (vertical, horizontal) by balloon shape, as the element renderer uses them.
constexpr double kInsetV[] = {0.17, 0.12, 0.17, 0.17, 0.21, 0.21, 0.08, 0.08, 0.1, 0.04};
constexpr double kInsetU[] = {0.15, 0.1, 0.15, 0.15, 0.21, 0.21, 0.045, 0.08, 0.14, 0.02};

struct Timings {
  double blocks_ms = 0.0;
  double lettering_ms = 0.0;
  int blocks = 0;
  int letterings = 0;
};

Timings draw_page_texts(Pixmap& pm, const ComicPage& page, const FontSet& fonts, double g) {
  Timings t;
  for (const ComicElement& e : page.elements) {
    if (e.kind == ElementKind::Balloon || e.kind == ElementKind::Caption) {
      const auto t0 = Clock::now();
      const auto shape = static_cast<std::size_t>(e.artwork ? e.artwork->shape : BalloonShape::Oval);
      const double u = kInsetU[shape], v = kInsetV[shape];
      const double w = nmax(e.frame.size.width, 1.0), h = nmax(e.frame.size.height, 1.0);
      TextBlockStyle s;
      s.size = static_cast<float>(text_block_font_size(e.fontSize, e.kind == ElementKind::Balloon ? 14.0 : 16.0) * g);
      s.line_height = static_cast<float>(nclamp(e.lineHeightMultiplier.value_or(1.12), 0.8, 2.2));
      s.box_x = static_cast<float>(g * (e.frame.origin.x + u * w));
      s.box_y = static_cast<float>(g * (e.frame.origin.y + v * h));
      s.box_width = static_cast<float>(g * nmax(w * (1 - 2 * u), 20.0));
      s.box_height = static_cast<float>(g * nmax(h * (1 - 2 * v), 16.0));
      s.color = e.artwork ? parse_hex_color(e.artwork->textHex) : Rgba8{31, 35, 40, 255};
      s.centred = true;
      s.rotation_degrees = static_cast<float>(e.rotationDegrees);
      s.pivot_x = static_cast<float>(g * (e.frame.origin.x + w / 2));
      s.pivot_y = static_cast<float>(g * (e.frame.origin.y + h / 2));
      draw_text_block(pm, fonts, pick_font(fonts, e.fontName.value_or(""), e.text), e.text, s);
      t.blocks_ms += ms_since(t0);
      ++t.blocks;
    } else if (e.kind == ElementKind::Lettering) {
      const auto t0 = Clock::now();
      render_lettering(pm, e, pick_font(fonts, e.fontName.value_or(""), e.text), fonts.cjk_fallbacks,
                       Transform::scale(g));
      t.lettering_ms += ms_since(t0);
      ++t.letterings;
    }
  }
  return t;
}

// The sample page's title lettering with `kb` KB of its words, 128 characters a
// line (a pasted script page), at 72 DPI; the best of `rounds`. In one frame of
// 720 x 560 points the glyphs get smaller as the text grows, so more of them
// overlap (where one stroke of the whole outline used to cost far more than its
// length); with `grow`, the frame grows with the lines and the glyphs keep one size.
struct LongLettering {
  double ms = -1.0;
  double line_px = 0.0;  // fitted height of the block divided by its lines
};
LongLettering long_lettering(const FontSet& fonts, const ComicPage& page, int kb, int rounds, bool grow) {
  ComicElement e;
  for (const ComicElement& el : page.elements)
    if (el.kind == ElementKind::Lettering) {
      e = el;
      break;
    }
  e.text.clear();
  std::size_t line = 0, lines = 1;
  while (e.text.size() < static_cast<std::size_t>(kb) * 1024) {
    const std::string_view word = "ROOFTOP EXPRESS ";
    if (line + word.size() > 128) {
      e.text.back() = '\n';
      line = 0;
      ++lines;
    }
    e.text += word;
    line += word.size();
  }
  e.text.resize(static_cast<std::size_t>(kb) * 1024);
  constexpr double kLineRoom = 30.0;  // frame points a line: more than the fit needs, so the width decides
  e.frame = {{8, 8}, {720, grow ? kLineRoom * static_cast<double>(lines) : 560.0}};
  auto made = Pixmap::create(736, static_cast<int>(e.frame.size.height) + 16);
  if (!made) return {};
  Pixmap pm = std::move(made).value();
  const FontFace& face = pick_font(fonts, e.fontName.value_or(""), e.text);
  LongLettering out;
  if (auto plan = plan_lettering(e, face, fonts.cjk_fallbacks, Transform::identity()))
    out.line_px = plan->shape.bounds().height() / static_cast<double>(lines);
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    pm.fill_premul({255, 255, 255, 255});
    const auto t0 = Clock::now();
    render_lettering(pm, e, face, fonts.cjk_fallbacks, Transform::identity());
    best = std::min(best, ms_since(t0));
  }
  out.ms = best;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const double dpi = 300.0;
  const double g = dpi / 72.0;

  auto t0 = Clock::now();
  auto loaded = load_font_set();
  if (!loaded) {
    std::fprintf(stderr, "font set: %s\n", loaded.error().c_str());
    return 1;
  }
  const double load_ms = ms_since(t0);
  const FontSet& fonts = *loaded;

  const ComicPage page = build_sample_page();
  const int pw = static_cast<int>(std::lround(page.width * g));
  const int ph = static_cast<int>(std::lround(page.height * g));
  auto made = Pixmap::create(pw, ph);
  if (!made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 1;
  }
  Pixmap pm = std::move(made).value();

  std::printf("font set loaded in %.1f ms: %zu fallback face(s)\n", load_ms, fonts.cjk_fallbacks.size());
  for (const FontFace& f : fonts.cjk_fallbacks) std::printf("  fallback: %s\n", f.family_name().c_str());
  std::printf("sample page %.0f x %.0f pt at %.0f DPI = %d x %d px\n", page.width, page.height, dpi, pw, ph);

  draw_page_texts(pm, page, fonts, g);  // warm-up: opens this thread's faces
  Timings sum;
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    pm.fill_premul({255, 255, 255, 255});
    const auto start = Clock::now();
    const Timings t = draw_page_texts(pm, page, fonts, g);
    const double page_ms = ms_since(start);
    best = std::min(best, page_ms);
    sum.blocks_ms += t.blocks_ms;
    sum.lettering_ms += t.lettering_ms;
    sum.blocks = t.blocks;
    sum.letterings = t.letterings;
  }
  const double blocks = sum.blocks_ms / rounds, lettering = sum.lettering_ms / rounds;
  std::printf("%d text blocks + %d lettering elements, %d rounds\n", sum.blocks, sum.letterings, rounds);
  std::printf("time per page: %.2f ms mean (best %.2f ms): text blocks %.2f ms, lettering %.2f ms\n",
              blocks + lettering, best, blocks, lettering);

  for (const bool grow : {false, true}) {
    std::printf("long lettering at 72 DPI, best of 3, %s:\n",
                grow ? "glyphs of one size (the frame grows with the lines)" : "in one 720 x 560 pt frame");
    for (const int kb : {1, 8, 64}) {
      const LongLettering l = long_lettering(fonts, page, kb, 3, grow);
      std::printf("  %2d KB: %9.1f ms  %7.1f ms per KB  (%.1f px a line)\n", kb, l.ms, l.ms / kb, l.line_px);
    }
  }
  if (argc > 2) {
    // Optional: write the last page to a PNG for a look.
    pm.flush();
    cairo_surface_write_to_png(pm.cairo_surface(), argv[2]);
  }
  return 0;
}
