#include "render/text/lettering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <thread>

#include "model/document_json.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"
#include "render/paint/canvas.h"
#include "render/text/font_set.h"
#include "render/text/text_block.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

const FontSet& fonts() {
  static const FontSet set = [] {
    auto s = load_font_set();
    EXPECT_TRUE(s.ok()) << s.error();
    return std::move(*s);
  }();
  return set;
}

ComicElement lettering(std::string text, double w = 300, double h = 120) {
  ComicElement e;
  e.kind = ElementKind::Lettering;
  e.text = std::move(text);
  e.frame = {{10, 20}, {w, h}};
  e.fillHex = "#FFD23F";
  e.strokeHex = "#1F2328";
  e.strokeWidth = 2.0;
  return e;
}

std::optional<LetteringPlan> plan(const ComicElement& e) {
  return plan_lettering(e, fonts().bangers, fonts().cjk_fallbacks, Transform::identity());
}

std::vector<LetteringPaint> paints_of(const ComicElement& e, LetteringPaint::Kind kind) {
  std::vector<LetteringPaint> out;
  const auto p = plan(e);
  if (p)
    for (const auto& paint : p->paints)
      if (paint.kind == kind) out.push_back(paint);
  return out;
}

TEST(Lettering, SettingsTakeDefaultsThenClamp) {
  struct Case { std::optional<double> size; float want; };
  const Case cases[] = {{400.0, 256.0f}, {2.0, 8.0f}, {std::nullopt, 48.0f}, {72.0, 72.0f},
                        // Not finite or not positive: the default size, then the clamp.
                        {0.0, 48.0f}, {-12.0, 48.0f}, {INFINITY, 48.0f}, {NAN, 48.0f}};
  for (const Case& c : cases) {
    ComicElement e = lettering("POW");
    e.fontSize = c.size;
    EXPECT_FLOAT_EQ(lettering_settings(e).size, c.want) << (c.size ? *c.size : -1);
  }
  ComicElement e = lettering("POW");
  const LetteringSettings absent = lettering_settings(e);
  EXPECT_FLOAT_EQ(absent.depth, 5.0f);
  EXPECT_FLOAT_EQ(absent.line_step, 1.12f * 48.0f);
  e.letteringWarp = 3;
  e.glyphTiltDegrees = -90;
  e.letteringShear = 0.7;
  e.letteringDepth = 99;
  e.lineHeightMultiplier = 5;
  e.opacity = 2;
  const LetteringSettings big = lettering_settings(e);
  EXPECT_FLOAT_EQ(big.warp, 1.0f);
  EXPECT_FLOAT_EQ(big.tilt_degrees, -45.0f);
  EXPECT_FLOAT_EQ(big.shear, 0.6f);
  EXPECT_FLOAT_EQ(big.depth, 32.0f);
  EXPECT_FLOAT_EQ(big.line_step, 2.2f * 48.0f);
  EXPECT_DOUBLE_EQ(big.opacity, 1.0);
}

TEST(Lettering, DepthGivesExtrusionLayersDeepestFirst) {
  ComicElement e = lettering("BAM");
  e.letteringDepth = 2.5;
  const auto fills = paints_of(e, LetteringPaint::Kind::ExtrusionFill);
  ASSERT_EQ(fills.size(), 3u);
  const PathPoint want[] = {{1.65, 3.0}, {1.1, 2.0}, {0.55, 1.0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(fills[i].offset.x, want[i].x, 1e-12);
    EXPECT_DOUBLE_EQ(fills[i].offset.y, want[i].y);
    EXPECT_EQ(fills[i].color, (Rgba8{0x1F, 0x23, 0x28, 255}));
  }
  const auto edges = paints_of(e, LetteringPaint::Kind::ExtrusionEdge);
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_DOUBLE_EQ(edges[0].stroke_width, 2.0);
  e.strokeWidth = 0.5;
  EXPECT_DOUBLE_EQ(paints_of(e, LetteringPaint::Kind::ExtrusionEdge)[0].stroke_width, 1.2);

  e.letteringDepth.reset();
  EXPECT_EQ(paints_of(e, LetteringPaint::Kind::ExtrusionFill).size(), 5u);
  e.letteringDepth = 0;
  EXPECT_TRUE(paints_of(e, LetteringPaint::Kind::ExtrusionFill).empty());
}

TEST(Lettering, PaintOrderOutlineShadowAndOpacity) {
  ComicElement e = lettering("ZAP");
  e.letteringDepth = 1;
  e.artwork = ComicArtwork{};
  e.artwork->shape = BalloonShape::Headline;
  e.artwork->shadow = true;
  e.opacity = 0.5;
  e.fillHex = "#FF000000";  // alpha digits of the colours change nothing
  const auto p = plan(e);
  ASSERT_TRUE(p);
  std::vector<LetteringPaint::Kind> kinds;
  for (const auto& paint : p->paints) kinds.push_back(paint.kind);
  using K = LetteringPaint::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Shadow, K::ExtrusionFill, K::ExtrusionEdge, K::Outline, K::Face}));
  EXPECT_EQ(p->paints[0].color, (Rgba8{0, 0, 0, 52}));
  EXPECT_DOUBLE_EQ(p->paints[0].offset.x, 3.6);
  EXPECT_DOUBLE_EQ(p->paints[0].offset.y, 5.0);
  EXPECT_EQ(p->paints[1].color.a, 127);
  EXPECT_DOUBLE_EQ(p->paints[3].stroke_width, 4.0);
  EXPECT_EQ(p->paints[4].color, (Rgba8{255, 0, 0, 127}));

  // A stroke colour with alpha 0 still colours the extrusion but draws no outline;
  // a stroke width of 0.2 or less draws neither outline nor extrusion edges.
  e.strokeHex = "#1F232800";
  EXPECT_TRUE(paints_of(e, K::Outline).empty());
  EXPECT_EQ(paints_of(e, K::ExtrusionFill).size(), 1u);
  e.strokeHex = "#1F2328";
  e.strokeWidth = 0.2;
  EXPECT_TRUE(paints_of(e, K::Outline).empty());
  EXPECT_TRUE(paints_of(e, K::ExtrusionEdge).empty());
}

TEST(Lettering, GradientFaceRunsDownTheShapeBounds) {
  ComicElement e = lettering("WHAM");
  e.artwork = ComicArtwork{};
  e.artwork->gradientEndHex = "#FF0000";
  const auto p = plan(e);
  ASSERT_TRUE(p);
  const auto& face = p->paints.back();
  ASSERT_TRUE(face.gradient);
  const PathBounds& b = p->shape.bounds();
  EXPECT_DOUBLE_EQ(face.gradient->start.x, b.left);
  EXPECT_DOUBLE_EQ(face.gradient->start.y, b.top);
  EXPECT_DOUBLE_EQ(face.gradient->end.x, b.left);
  EXPECT_DOUBLE_EQ(face.gradient->end.y, b.bottom);
  EXPECT_EQ(face.gradient->end_color, (Rgba8{255, 0, 0, 255}));
}

TEST(Lettering, FitsTheFrame) {
  // A short word in a large frame grows by at most 1.65.
  ComicElement small_word = lettering("HI", 2000, 2000);
  small_word.letteringDepth = 0;
  const LetteringSettings s = lettering_settings(small_word);
  const auto shape = lettering_shape("HI", s, fonts().bangers, {});
  const auto p = plan(small_word);
  ASSERT_TRUE(shape && p);
  EXPECT_NEAR(p->shape.bounds().width(), 1.65 * shape->bounds().width(), 1e-6);
  // Centred on the frame centre, shifted by the depth (0 here).
  EXPECT_NEAR((p->shape.bounds().left + p->shape.bounds().right) / 2, 1010.0, 1e-6);

  // A long text in a small frame shrinks to the frame minus the pad.
  ComicElement long_text = lettering("KABOOOOOOOOOM", 100, 60);
  const auto q = plan(long_text);
  ASSERT_TRUE(q);
  const double pad = std::min(2 * 2.0 + 5.0 + 6.0, 0.35 * 60);
  EXPECT_NEAR(q->shape.bounds().width(), 100 - pad, 1e-6);
  EXPECT_NEAR((q->shape.bounds().left + q->shape.bounds().right) / 2, 60.0 - 1.25, 1e-6);
  EXPECT_NEAR((q->shape.bounds().top + q->shape.bounds().bottom) / 2, 50.0 - 2.25, 1e-6);
}

TEST(Lettering, FitUsesTheBoxOfTheQuadraticControlPoints) {
  // A tilted round glyph: its quadratic control points reach beyond the curve, and
  // they, not the controls of an equivalent cubic, bound the shape being fitted.
  ComicElement e = lettering("O", 60, 60);
  e.glyphTiltDegrees = 30;
  e.letteringDepth = 0;
  const LetteringSettings s = lettering_settings(e);
  const FontFace& face = fonts().bangers;
  const auto outline = face.outline(face.glyph_index(U'O'));
  ASSERT_TRUE(outline);
  const double u = face.unit_scale(s.size);
  const double rad = 30.0 * M_PI / 180.0;
  auto place = [&](OutlinePoint p) {
    const double x = u * p.x - u * (outline->x_min + outline->x_max) / 2.0;
    const double y = -u * p.y + 0.42 * u * face.ascent();
    return PathPoint{x * std::cos(rad) - y * std::sin(rad), x * std::sin(rad) + y * std::cos(rad)};
  };
  PathBounds box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const OutlineCurve& c : outline->curves) {
    const int n = c.verb == OutlineVerb::Line ? 2 : c.verb == OutlineVerb::Quad ? 3 : 4;
    for (int i = 0; i < n; ++i) {
      const PathPoint p = place(c.p[i]);
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
  }
  const double pad = std::min(2 * 2.0 + 0 + 6.0, 0.35 * 60);
  const double scale = std::min({(60 - pad) / box.width(), (60 - pad) / box.height(), 1.65});
  const auto p = plan(e);
  ASSERT_TRUE(p);
  // The first outline point lands where the box's centre-and-scale rule puts it.
  const PathPoint first = place(outline->curves.front().p[0]);
  const PathPoint want{(first.x - (box.left + box.right) / 2) * scale + 40.0,
                       (first.y - (box.top + box.bottom) / 2) * scale + 50.0};
  EXPECT_NEAR(p->shape.points().front().x, want.x, 2e-3);
  EXPECT_NEAR(p->shape.points().front().y, want.y, 2e-3);
}

TEST(Lettering, WarpRaisesTheMiddleOfOneLine) {
  LetteringSettings s;
  const auto flat = lettering_shape("I", s, fonts().bangers, {});
  s.warp = 0.32f;
  const auto bent = lettering_shape("I", s, fonts().bangers, {});
  ASSERT_TRUE(flat && bent);
  // One glyph sits at the middle (t = 0): lifted by the full amplitude, not turned.
  EXPECT_NEAR(bent->bounds().top, flat->bounds().top - 0.32 * 1.15 * 48, 1e-3);
  EXPECT_NEAR(bent->bounds().width(), flat->bounds().width(), 1e-3);
  // At the ends of a longer line the glyphs turn along the arc; on two lines they stay upright.
  const auto word_flat = lettering_shape("IIIII", LetteringSettings{}, fonts().bangers, {});
  const auto word_bent = lettering_shape("IIIII", s, fonts().bangers, {});
  ASSERT_TRUE(word_flat && word_bent);
  EXPECT_GT(word_bent->bounds().height(), word_flat->bounds().height() + 1.0);
  const auto two_flat = lettering_shape("I\nI", LetteringSettings{}, fonts().bangers, {});
  const auto two_bent = lettering_shape("I\nI", s, fonts().bangers, {});
  ASSERT_TRUE(two_flat && two_bent);
  EXPECT_NEAR(two_bent->bounds().width(), two_flat->bounds().width(), 1e-3);
  // A warp so small that the amplitude is at most 0.1 leaves glyphs unturned.
  LetteringSettings tiny;
  tiny.warp = 0.001f;
  const auto tiny_bent = lettering_shape("IIIII", tiny, fonts().bangers, {});
  EXPECT_NEAR(tiny_bent->bounds().width(), word_flat->bounds().width(), 1e-3);
}

TEST(Lettering, LinesKeepTheirPlacesAndCrLfIsOneBreak) {
  const LetteringSettings s;
  const auto one = lettering_shape("A", s, fonts().bangers, {});
  const auto spaced = lettering_shape("A\n\nA", s, fonts().bangers, {});
  ASSERT_TRUE(one && spaced);
  EXPECT_NEAR(spaced->bounds().height(), one->bounds().height() + 2 * s.line_step, 1e-3);
  const auto lf = lettering_shape("AB\nCD", s, fonts().bangers, {});
  const auto crlf = lettering_shape("AB\r\nCD", s, fonts().bangers, {});
  ASSERT_TRUE(lf && crlf);
  EXPECT_TRUE(std::equal(lf->points().begin(), lf->points().end(), crlf->points().begin(), crlf->points().end()));
}

TEST(Lettering, NothingToDraw) {
  for (const char* text : {"", "   \n\t", " \r\n "}) EXPECT_FALSE(plan(lettering(text))) << text;
  // A frame smaller than 4 points counts as 4; still drawn.
  EXPECT_TRUE(plan(lettering("X", 0, -5)));
}

TEST(Lettering, HostileElementsEndQuietly) {
  auto made = Pixmap::create(64, 64);
  ASSERT_TRUE(made.ok());
  Pixmap pm = std::move(made).value();
  const double numbers[] = {0.0, -1.0, NAN, INFINITY, -INFINITY, 1e-300, 1e300};
  for (const double n : numbers) {
    ComicElement e = lettering("\xff\xfe 中 \r\r\n\nX");
    e.frame = {{n, n}, {n, n}};
    e.rotationDegrees = n;
    e.strokeWidth = n;
    e.opacity = n;
    e.fontSize = n;
    e.lineHeightMultiplier = n;
    e.letteringWarp = n;
    e.glyphTiltDegrees = n;
    e.letteringShear = n;
    e.letteringDepth = n;
    render_lettering(pm, e, fonts().bangers, fonts().cjk_fallbacks, Transform::scale(n));
    render_lettering(pm, e, fonts().bangers, fonts().cjk_fallbacks, Transform::identity());
  }
  EXPECT_FALSE(plan_lettering(lettering("X"), FontFace{}, {}, Transform::identity()));
}

TEST(Lettering, PaintsTheBlockOnAPixmap) {
  auto made = Pixmap::create(160, 80);
  ASSERT_TRUE(made.ok());
  Pixmap pm = std::move(made).value();
  ComicElement e = lettering("POW", 150, 70);
  e.frame.origin = {5, 5};
  e.fillHex = "#FF0000";
  e.strokeHex = "#0000FF";
  e.letteringDepth = 4;
  render_lettering(pm, e, fonts().bangers, fonts().cjk_fallbacks, Transform::identity());
  pm.flush();
  int red = 0, blue = 0;
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x) {
      const Rgba8 p = pm.read_premul(x, y);
      red += p == Rgba8{255, 0, 0, 255};
      blue += p == Rgba8{0, 0, 255, 255};
    }
  EXPECT_GT(red, 300);
  EXPECT_GT(blue, 100);  // extrusion and outline
  // Nothing is drawn far outside the frame.
  for (int y = 0; y < pm.height(); ++y) EXPECT_EQ(pm.read_premul(159, y).a, 0);
}

TEST(Lettering, TwoThreadsWithOneFontSetPaintTheSamePixels) {
  ComicElement e = lettering("轰隆 BOOM!", 150, 70);
  e.letteringWarp = 0.3;
  e.rotationDegrees = 7;
  auto render = [&] {
    auto made = Pixmap::create(170, 90);
    Pixmap pm = std::move(made).value();
    const FontFace& face = pick_font(fonts(), "Bangers", e.text);
    render_lettering(pm, e, face, fonts().cjk_fallbacks, Transform::scale(1.1));
    pm.flush();
    std::vector<std::uint8_t> bytes(pm.data(), pm.data() + static_cast<std::size_t>(pm.stride()) * pm.height());
    return bytes;
  };
  const auto alone = render();
  std::vector<std::uint8_t> a, b;
  std::thread ta([&] { a = render(); });
  std::thread tb([&] { b = render(); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, alone);
  EXPECT_EQ(b, alone);
}

// FNV-1a over the pixel rows (premultiplied words, stride padding left out).
std::uint64_t pixel_checksum(const Pixmap& pm) {
  pm.flush();
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < pm.height(); ++y) {
    const std::uint8_t* row = pm.data() + static_cast<std::size_t>(y) * pm.stride();
    for (int i = 0; i < pm.width() * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

// A lettering with depth, outline, shadow, gradient and semi-transparent paints,
// turned and bent, so every paint overlaps another at partial coverage.
ComicElement layered_lettering() {
  ComicElement e = lettering("KRAKA-BOOM!", 260, 90);
  e.frame.origin = {30, 40};
  e.fillHex = "#FFE064";
  e.strokeHex = "#7A1FA2";
  e.strokeWidth = 2.6;
  e.opacity = 0.62;
  e.letteringDepth = 7.5;
  e.letteringWarp = 0.3;
  e.glyphTiltDegrees = 4;
  e.letteringShear = 0.15;
  e.rotationDegrees = 9;
  e.artwork = ComicArtwork{};
  e.artwork->shadow = true;
  e.artwork->gradientEndHex = "#FF6B57";
  return e;
}

// Checksums of renders made before lettering was painted in pieces and before its
// layers shared masks: those changes must leave these pixels exactly as they were.
TEST(Lettering, PixelsMatchTheReferenceRenders) {
  const ComicPage page = build_sample_page();
  {
    // Seeds for the page-render fuzzer: the sample page, and a page of the layered lettering.
    ComicProject project = create_sample_project();
    test::save_corpus("render_page", "sample-page", write_document_json(project));
    project.pages.front().elements = {layered_lettering()};
    test::save_corpus("render_page", "layered-lettering", write_document_json(project));
  }
  struct Case { std::uint32_t dpi; std::uint64_t sample_page; std::uint64_t layered; };
  const Case cases[] = {{72, 5943842918010633980ull, 4866038073728852366ull},
                        {96, 8736937939191701678ull, 6272004674990744171ull},
                        {150, 7032192760231350732ull, 4579999022917979882ull},
                        {300, 6399689471281775115ull, 8816756079038925224ull}};
  for (const Case& c : cases) {
    const double g = c.dpi / 72.0;
    auto made = Pixmap::create(static_cast<int>(page.width * g), static_cast<int>(page.height * g));
    ASSERT_TRUE(made.ok());
    Pixmap pm = std::move(made).value();
    pm.fill_premul({255, 253, 249, 255});
    for (const ComicElement& e : page.elements)
      if (e.kind == ElementKind::Lettering)
        render_lettering(pm, e, pick_font(fonts(), e.fontName.value_or(""), e.text), fonts().cjk_fallbacks,
                         Transform::scale(g));
    EXPECT_EQ(pixel_checksum(pm), c.sample_page) << c.dpi << " DPI, sample page";

    auto layered = Pixmap::create(static_cast<int>(340 * g), static_cast<int>(190 * g));
    ASSERT_TRUE(layered.ok());
    Pixmap lm = std::move(layered).value();
    const ComicElement e = layered_lettering();
    render_lettering(lm, e, pick_font(fonts(), "", e.text), fonts().cjk_fallbacks, Transform::scale(g));
    EXPECT_EQ(pixel_checksum(lm), c.layered) << c.dpi << " DPI, layered";
  }
}

// Long letterings (painted a run of glyphs at a time): a sound effect typed on and on, the
// layered block with a long multi-line text (translucent, gradient face, shadow), CJK text, and
// one that runs off the raster's edges.
std::vector<ComicElement> long_letterings() {
  const ComicPage page = build_sample_page();
  std::vector<ComicElement> out;
  for (const ComicElement& e : page.elements)
    if (e.kind == ElementKind::Lettering) {
      ComicElement typed = e;
      typed.text.clear();
      while (typed.text.size() < 2000) typed.text += "ROOFTOP EXPRESS ";
      out.push_back(typed);
      break;
    }
  ComicElement layered = layered_lettering();
  layered.text.clear();
  for (int line = 0; line < 5; ++line) layered.text += "KRAK-A-BOOM! WHAM POW SPLAT ZAP\n";
  layered.frame = {{10, 10}, {300, 160}};
  out.push_back(layered);
  ComicElement cjk = lettering("", 280, 120);
  for (int i = 0; i < 40; ++i) cjk.text += "轰隆隆！砰";
  cjk.letteringWarp = -0.4;
  cjk.letteringDepth = 12;
  cjk.rotationDegrees = -14;
  out.push_back(cjk);
  ComicElement off_edges = layered;
  off_edges.frame = {{-60, -40}, {420, 200}};
  off_edges.rotationDegrees = 25;
  out.push_back(off_edges);
  return out;
}

// Renders on one thread, on a raster of paper, at `g` pixels per point.
std::uint64_t long_lettering_checksum(const ComicElement& e, double g, unsigned helpers) {
  auto made = Pixmap::create(static_cast<int>(340 * g), static_cast<int>(190 * g));
  EXPECT_TRUE(made.ok());
  Pixmap pm = std::move(made).value();
  pm.fill_premul({255, 253, 249, 255});
  render_lettering(pm, e, pick_font(fonts(), e.fontName.value_or(""), e.text), fonts().cjk_fallbacks,
                   Transform::scale(g), helpers);
  return pixel_checksum(pm);
}

// Checksums of renders made before long letterings' runs were made on helper threads: with any
// number of helpers the pixels stay exactly these.
TEST(Lettering, LongTextPixelsMatchTheReferenceRenders) {
  const std::vector<ComicElement> cases = long_letterings();
  struct Case { std::size_t element; double g; std::uint64_t checksum; };
  const Case references[] = {{0, 1.0, 5132851768779426058ull},          {1, 1.0, 17458974312832729378ull},
                             {2, 1.0, 2780203007757474050ull},          {3, 1.0, 17208756254227790943ull},
                             {0, 150.0 / 72.0, 8813440717408130640ull}, {1, 150.0 / 72.0, 7271283535616829740ull},
                             {2, 150.0 / 72.0, 6564677805072857853ull}, {3, 150.0 / 72.0, 6777399466566762166ull}};
  for (const Case& c : references) {
    const ComicElement& e = cases[c.element];
    ASSERT_GT(plan_lettering(e, pick_font(fonts(), "", e.text), fonts().cjk_fallbacks, Transform::identity())
                  ->shape.command_count(),
              1024u);  // painted in runs
    for (unsigned helpers : {0u, 1u, 3u, 14u})
      EXPECT_EQ(long_lettering_checksum(e, c.g, helpers), c.checksum)
          << "case " << c.element << " at " << c.g << " px/pt, " << helpers << " helpers";
  }
}

// Helper threads make the coverages of the solid paints side by side and lay them in their turn:
// the pixels are exactly those of one thread, for opaque and translucent paints, gradients, depth,
// rotation, warp and shear, over opaque paper with photos, a transparent raster and a translucent
// one. The cases are drawn from a fixed seed.
TEST(Lettering, HelperThreadsPaintTheSamePixelsAsOneThread) {
  const ComicPage sample = build_sample_page();
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&](double lo, double hi) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return lo + (hi - lo) * static_cast<double>(seed % 100000) / 100000.0;
  };
  const char* texts[] = {"KRAKA-BOOM!", "WHOOSH", "ZAP\nPOW", "ROOFTOP EXPRESS", "砰！BANG"};
  const char* colours[] = {"#FFE064", "#7A1FA2", "#000000", "#FFFFFF", "#FF6B57", "#1F2328"};
  std::vector<ComicElement> cases = {layered_lettering(), sample.elements[4], sample.elements[7]};
  for (int i = 0; i < 12; ++i) {
    ComicElement e = lettering(texts[i % 5], next(60, 420), next(30, 200));
    e.frame.origin = {next(-40, 300), next(-30, 200)};
    e.fillHex = colours[i % 6];
    e.strokeHex = colours[(i + 1 + i / 6) % 6];
    e.strokeWidth = next(0, 6);
    e.opacity = i % 3 == 0 ? next(0.2, 1.0) : 1.0;
    e.letteringDepth = next(0, 32);
    e.letteringWarp = next(-1, 1);
    e.glyphTiltDegrees = next(-45, 45);
    e.letteringShear = next(-0.6, 0.6);
    e.rotationDegrees = next(-30, 30);
    e.fontSize = next(12, 120);
    if (i % 2) {
      e.artwork = ComicArtwork{};
      e.artwork->shadow = i % 4 == 1;
      if (i % 3 == 1) e.artwork->gradientEndHex = colours[(i + 3) % 6];
    }
    cases.push_back(e);
  }
  auto background = render_page(sample, 150, fonts(), false);
  ASSERT_TRUE(background.ok());
  const double g = 150.0 / 72.0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    for (int ground = 0; ground < 3; ++ground) {
      SCOPED_TRACE("case " + std::to_string(k) + ", ground " + std::to_string(ground));
      auto one = background->clone();
      ASSERT_TRUE(one);
      if (ground > 0) one->fill_premul(ground == 1 ? Rgba8{0, 0, 0, 0} : Rgba8{40, 60, 90, 128});
      auto many = one->clone();
      ASSERT_TRUE(many);
      const ComicElement& e = cases[k];
      const FontFace& face = pick_font(fonts(), e.fontName.value_or(""), e.text);
      render_lettering(*one, e, face, fonts().cjk_fallbacks, Transform::scale(g), 0);
      render_lettering(*many, e, face, fonts().cjk_fallbacks, Transform::scale(g), k % 2 ? 3 : 8);
      EXPECT_EQ(pixel_checksum(*one), pixel_checksum(*many));
    }
  }
}

// A long lettering (hundreds of glyphs on a few lines) is painted a run of glyphs
// at a time: it looks as the plan's paints done on the one shape would, with the
// semi-transparent layers laid once where neighbouring glyphs' strokes overlap.
TEST(Lettering, LongTextLooksAsOnePaintOfTheShape) {
  std::string text;
  for (int line = 0; line < 6; ++line) text += "KRAK-A-BOOM! WHAM POW SPLAT ZAP BIFF THWACK\n";
  ComicElement e = layered_lettering();
  e.text = text;
  e.frame = {{10, 10}, {420, 160}};
  const Transform page = Transform::scale(1.5);
  auto made = Pixmap::create(680, 300);
  auto made_ref = Pixmap::create(680, 300);
  ASSERT_TRUE(made.ok() && made_ref.ok());
  Pixmap pm = std::move(made).value(), ref = std::move(made_ref).value();
  const FontFace& face = pick_font(fonts(), "", e.text);
  render_lettering(pm, e, face, fonts().cjk_fallbacks, page);

  const auto p = plan_lettering(e, face, fonts().cjk_fallbacks, page);
  ASSERT_TRUE(p);
  ASSERT_GT(p->shape.command_count(), 3000u);  // far beyond one run
  {
    Canvas canvas(ref);
    for (const LetteringPaint& paint : p->paints) {
      canvas.set_transform(Transform::translate(paint.offset.x, paint.offset.y).then(p->transform));
      StrokeParams stroke;
      stroke.width = paint.stroke_width;
      if (paint.kind == LetteringPaint::Kind::ExtrusionEdge || paint.kind == LetteringPaint::Kind::Outline)
        canvas.stroke(p->shape, paint.color, stroke);
      else if (paint.gradient)
        canvas.fill(p->shape, *paint.gradient);
      else
        canvas.fill(p->shape, paint.color);
    }
  }
  pm.flush();
  ref.flush();
  int differ = 0, painted = 0, worst = 0;
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x) {
      const Rgba8 a = pm.read_premul(x, y), b = ref.read_premul(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      painted += b.a != 0;
      differ += d > 2;
      worst = std::max(worst, d);
    }
  EXPECT_GT(painted, 20000);
  // A counter filled on its own, or a layer laid twice, would change thousands.
  EXPECT_LT(differ, painted / 200);
  EXPECT_LE(worst, 48);
}

}  // namespace
}  // namespace vantrel
