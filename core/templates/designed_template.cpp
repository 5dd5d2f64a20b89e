/*
 * Builds the page for one design id: size, background and texture come from a table, and the
 * elements from one of two sources. Ids 65 to 67 compute their panels from the page size, while
 * later ids turn constant rows into elements. Design 74 uses both, computed panels first and rows
 * after them. Rows become elements in order, and links between balloons are set in a second pass,
 * because a link needs the id of an element that may come later.
 */
#include "templates/designed_template.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "templates/design_rows.h"
#include "templates/template_elements.h"
#include "templates/template_page.h"

namespace vantrel {
namespace {

using design::Row;
using design::RowKind;

constexpr int kFirstDesign = 65;

// The background views a literal and is copied into the page. A texture of None leaves the page's
// own texture as it was created.
struct DesignPage {
  double width, height;
  std::string_view background;
  PageTexture texture;
};

// Ids 65 to 83. Designs 66 and 67 take their own backgrounds, not the blank page's.
constexpr DesignPage kPages[] = {
    {612, 792, "#FFFDF9", PageTexture::None},       // 65
    {612, 792, "#FFE391", PageTexture::None},       // 66
    {612, 792, "#0E2039", PageTexture::None},       // 67
    {720, 1020, "#FFF085", PageTexture::None},      // 68
    {720, 1020, "#242329", PageTexture::Grunge},    // 69
    {960, 640, "#18233A", PageTexture::None},       // 70
    {720, 936, "#1D1C22", PageTexture::None},       // 71
    {1080, 364, "#EEEDE6", PageTexture::None},      // 72
    {1080, 364, "#E9E7DE", PageTexture::None},      // 73
    {720, 936, "#0E2039", PageTexture::Newsprint},  // 74
    {720, 1030, "#FFBE45", PageTexture::None},      // 75
    {1080, 710, "#16233D", PageTexture::None},      // 76
    {720, 960, "#FFF2D4", PageTexture::None},       // 77
    {1080, 370, "#F3F2E9", PageTexture::None},      // 78
    {1080, 370, "#E9EBF0", PageTexture::None},      // 79
    {720, 1000, "#214C36", PageTexture::None},      // 80
    {720, 990, "#F5E9D1", PageTexture::None},       // 81
    {720, 970, "#FFFDF7", PageTexture::None},       // 82
    {720, 978, "#101117", PageTexture::None},       // 83
};
// 84 - 65 gives the 19 entries. Only the number is checked, so the entries must also stay in id
// order, since the id minus 65 is the index.
static_assert(std::size(kPages) == kPageTemplateCount - kFirstDesign);

// Balloons and lettering take an optional colour, so an empty string in a row is turned into "no
// colour" here. The result still views the row's characters.
std::optional<std::string_view> optional_colour(std::string_view hex) {
  if (hex.empty()) return std::nullopt;
  return hex;
}

// Anchor, length and width are shared by all designed tails; only tip, bend and style come from
// the row. The id is drawn anew on each call, so two pages from one design never share a tail id.
ComicBalloonTail standard_tail(const design::TailDesign& design) {
  ComicBalloonTail tail;
  tail.id = Uuid::random_v4();
  tail.tip = design.tip;
  tail.anchor = design::kTailAnchor;
  tail.length = design::kTailLength;
  tail.width = design::kTailWidth;
  tail.bend = design.tail_bend;
  tail.isReversed = false;
  tail.style = design.tail_style;
  return tail;
}

// Adds one row's element through the builder for its kind, then applies the optional extras.
// append_rows finds row i at a fixed offset, so each row must add exactly one element.
void append_row(std::vector<ComicElement>& elements, const Row& row) {
  const CanvasRect& f = row.frame;
  switch (row.kind) {
    case RowKind::Panel:
      elements.push_back(template_panel(f.origin.x, f.origin.y, f.size.width, f.size.height, row.rotation,
                                        row.second, row.stroke_width, row.fill));
      break;
    case RowKind::Balloon: {
      std::optional<ComicBalloonTail> tail;
      if (row.tail) tail = standard_tail(*row.tail);
      template_balloon(elements, row.text, f.origin.x, f.origin.y, f.size.width, f.size.height, row.shape, tail,
                       row.fill, optional_colour(row.second), row.font_size, row.rotation);
      break;
    }
    // A caption takes the second colour as it stands, without the optional step used for balloons
    // and lettering.
    case RowKind::Caption:
      template_caption(elements, row.text, f.origin.x, f.origin.y, f.size.width, f.size.height, row.shape,
                       row.fill, row.second, row.rotation, row.font_size);
      break;
    case RowKind::Lettering:
      template_lettering(elements, row.text, f.origin.x, f.origin.y, f.size.width, f.size.height, row.font_size,
                         row.fill, optional_colour(row.second), row.rotation, row.warp, row.depth);
      break;
  }
  // The element just added is the last one, whichever builder made it. Extras are written only
  // when the row sets them, so the builder's own values survive otherwise.
  ComicElement& e = elements.back();
  if (row.image_filter) e.imageFilter = row.image_filter;
  if (row.fill_pattern) e.fillPattern = row.fill_pattern;
  if (!row.freeform_points.empty())
    e.freeformPoints = std::vector<CanvasPoint>(row.freeform_points.begin(), row.freeform_points.end());
}

// Rows are numbered by their position in the page's element list, counted from 1.
// A link changes only the first balloon's artwork, so setting all links once the
// rows are in gives what setting each as soon as both balloons exist gives.
void append_rows(std::vector<ComicElement>& elements, std::span<const Row> rows) {
  // Design 74 arrives with six panels already in the list, so its row 0 lands at index 6.
  const std::size_t first = elements.size();
  for (const Row& row : rows) append_row(elements, row);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // Zero or less means no link. Testing it first also keeps the subtraction below from wrapping
    // to a huge index.
    if (row.link_to_row <= 0) continue;
    // The target counts from the start of the whole list, not from first: with six panels ahead,
    // the first row is number 7.
    const std::size_t target = static_cast<std::size_t>(row.link_to_row - 1);
    ComicElement& from = elements[first + i];
    if (target >= elements.size() || !from.artwork) continue;
    from.artwork->nextBalloonId = elements[target].id;
    from.artwork->bridgeBend = row.link_bend;
  }
}

// Geometry of designs 65 to 67, taken from the page size.
struct Frame65 {
  double s, m, g, t, inner_w, inner_h;
};
// For the 612 by 792 page: s 612, m 24.48, g 15.3, t 2.448, inner_w 563.04 and inner_h 743.04.
// Margin, gap and stroke follow the shorter side.
Frame65 frame_of(const ComicPage& page) {
  Frame65 f{};
  f.s = std::min(page.width, page.height);
  f.m = 0.04 * f.s;
  f.g = 0.025 * f.s;
  f.t = 0.004 * f.s;
  f.inner_w = page.width - 2.0 * f.m;
  f.inner_h = page.height - 2.0 * f.m;
  return f;
}

// One full-width panel above two halves. On 612 by 792, h is 363.87 and w is 273.87, and the last
// panel ends at 587.52, one margin from the edge.
void compose_wide_three(ComicPage& page) {
  const Frame65 f = frame_of(page);
  const double h = (f.inner_h - f.g) * 0.5;
  const double w = (f.inner_w - f.g) * 0.5;
  auto panel = [&](double x, double y, double pw, double ph) {
    page.elements.push_back(template_panel(x, y, pw, ph, 0.0, "#1F2328", f.t, "#E9EEF5"));
  };
  page.elements.clear();
  panel(f.m, f.m, f.inner_w, h);
  panel(f.m, f.m + h + f.g, w, h);
  panel(f.g + (f.m + w), f.m + h + f.g, w, h);
}

// The outline is given in fractions of the frame, so the frame must be square or the circle
// becomes an ellipse.
void compose_round_portrait(ComicPage& page) {
  const Frame65 f = frame_of(page);
  const double d = std::min(f.inner_w, f.inner_h);
  ComicElement panel = template_panel((page.width - d) * 0.5, (page.height - d) * 0.5, d, d, 0.0, "#155D86",
                                      0.014 * f.s, "#E9EEF5");
  constexpr int kCirclePoints = 64;
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<CanvasPoint> points;
  points.reserve(kCirclePoints);
  // Stops at k = 63, one step short of a full turn, so the starting point (1, 0.5) is not
  // repeated.
  for (int k = 0; k < kCirclePoints; ++k) {
    const double theta = static_cast<double>(k) * kTwoPi * (1.0 / kCirclePoints);
    points.push_back(CanvasPoint{0.5 + 0.5 * std::cos(theta), 0.5 + 0.5 * std::sin(theta)});
  }
  panel.freeformPoints = std::move(points);
  page.elements.clear();
  page.elements.push_back(std::move(panel));
}

void compose_diagonal_six(ComicPage& page) {
  const Frame65 f = frame_of(page);
  const double r = (f.inner_h - 2.0 * f.g) / 3.0;
  const double a = 0.07 * f.inner_w;
  // Each frame reaches e past the split, so a pair overlaps by a - g. The slanted edges take that
  // back: a - 2e = g leaves the same horizontal gap at every height.
  const double e = (a - f.g) * 0.5;
  constexpr double kSplit[3] = {0.38, 0.63, 0.42};
  page.elements.clear();
  for (int i = 0; i < 3; ++i) {
    const double y = static_cast<double>(i) * (f.g + r) + f.m;
    const double q = kSplit[i] * f.inner_w;
    const double c = i == 1 ? 0.0 : a;  // rows 0 and 2 slant one way, row 1 the other
    const double w = e + q;
    const double w2 = f.inner_w - q + e;
    ComicElement left = template_panel(f.m, y, w, r, 0.0, "#DAF5FF", f.t, "#35506B");
    // Points are fractions of the panel's own frame, hence the division by w. In row 0, c is a,
    // about 39.41, and w about 226.01, so the edge runs from 0.826 at the top to 1 at the bottom.
    left.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1 - c / w, 0}, {1 - (a - c) / w, 1}, {0, 1}};
    ComicElement right = template_panel((page.width - f.m) - w2, y, w2, r, 0.0, "#DAF5FF", f.t, "#35506B");
    right.freeformPoints = std::vector<CanvasPoint>{{(a - c) / w2, 0}, {1, 0}, {1, 1}, {c / w2, 1}};
    page.elements.push_back(std::move(left));
    page.elements.push_back(std::move(right));
  }
}

// Design 74 borrows design 67's six panels, stretched from 612 x 792 to its own page.
void compose_science_story(ComicPage& page, std::uint64_t n) {
  constexpr double kScaleX = 1.1764705882352942;  // 720 / 612
  constexpr double kScaleY = 1.1818181818181819;  // 936 / 792
  page.elements = build_template_page(*PageTemplate::from_id(67), n).elements;
  // Scaling the frames is enough, because freeform points are fractions and stretch with them.
  for (std::size_t k = 0; k < page.elements.size(); ++k) {
    ComicElement& panel = page.elements[k];
    panel.frame.origin.x *= kScaleX;
    panel.frame.size.width *= kScaleX;
    panel.frame.origin.y *= kScaleY;
    panel.frame.size.height *= kScaleY;
    panel.imageFilter = k % 2 == 1 ? ImageFilter::Comic : ImageFilter::Halftone;
    if (k == 1 || k == 4) panel.fillPattern = FillPattern::Speedlines;
  }
  page.texture = PageTexture::Newsprint;
}

std::span<const Row> rows_of(int id) {
  if (id <= 75) return design::rows_68_to_75(id);
  return design::rows_76_to_83(id);
}

}  // namespace

std::optional<ComicPage> build_designed_template(PageTemplate tpl, std::uint64_t page_number) {
  const int id = tpl.id();
  // Must come before the table lookup, where a smaller id would give a negative index.
  // PageTemplate caps the id at 83, so the index is at most 18.
  if (id < kFirstDesign) return std::nullopt;
  const DesignPage& design_page = kPages[id - kFirstDesign];
  ComicPage page = ComicPage::create(page_number);
  page.width = design_page.width;
  page.height = design_page.height;
  page.backgroundHex = std::string(design_page.background);
  // Ids 65 to 67 keep the name and texture that create gave the page. Later ones are named like
  // "3. Comic Club" for page 3.
  if (id >= 68) {
    page.name = std::to_string(page_number) + ". " + std::string(PageTemplate::name(tpl));
    if (design_page.texture != PageTexture::None) page.texture = design_page.texture;
  }
  switch (id) {
    case 65: compose_wide_three(page); break;
    case 66: compose_round_portrait(page); break;
    case 67: compose_diagonal_six(page); break;
    // Falls through on purpose: the panels replace the element list first, then the design's rows
    // are appended to it.
    case 74: compose_science_story(page, page_number); [[fallthrough]];
    default: append_rows(page.elements, rows_of(id)); break;
  }
  return page;
}

}  // namespace vantrel
