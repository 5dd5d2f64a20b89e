/*
 * Turns a template into a finished page, asking the designed builder first and falling back to the
 * generic layout. The generic path picks its colours from the id's group, scales the template's
 * unit rectangles to the space inside the margins and appends one panel for each. Title and badge
 * follow on every generic page but id 0, and id 41 gets two more elements at the end. Several id
 * ranges repeat the group bounds of 13 ids, so the table and those ranges must change together.
 */
#include "templates/template_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "templates/designed_template.h"

namespace vantrel {
namespace {

// Both are in page units. The band adds to the top margin, so panels start at 28 + 70 = 98 on a
// titled page.
constexpr double kMargin = 28.0;
constexpr double kTitleBand = 70.0;

// The five colour groups of the generic ids, 13 ids each (index id / 13).
struct GroupStyle {
  std::string_view background;
  std::array<std::string_view, 4> fills;  // by layout position i mod 4
  std::string_view title_fill;
  double title_stroke_width;
  double title_warp;
  double title_depth;
  std::string_view title_gradient_end;  // empty: absent
  std::string_view badge_text;
  std::string_view badge_fill;
  BalloonShape badge_shape;
};

constexpr GroupStyle kGroups[5] = {
    {"#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC", "#D8F1E5"}, "#1F2328", 1.5, 0.0, 2.0, "", "ADD YOUR STORY",
     "#1F2328", BalloonShape::Box},
    {"#FFF9EC", {"#F7D995", "#FBE9BD", "#DCE7F5", "#F3CAD2"}, "#1F2328", 1.5, 0.0, 2.0, "", "A NEW STORY!",
     "#155BD0", BalloonShape::Box},
    {"#F5FAFF", {"#C9E5F5", "#F7D8C9", "#D4E9E0", "#DED2F3"}, "#155BD0", 1.5, 0.0, 2.0, "#0347AA", "YOUR MOMENTS",
     "#155BD0", BalloonShape::Box},
    {"#FFF9F3", {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF"}, "#FF6B57", 2.5, 0.22, 5.0, "#FFE064", "LET'S GO!",
     "#155BD0", BalloonShape::Slant},
    {"#F6FBFF", {"#CBE5F4", "#F5DEA0", "#D7E4EE", "#EFE0BD"}, "#1F2328", 1.5, 0.0, 2.0, "", "ADD YOUR STORY",
     "#6A4C93", BalloonShape::Box},
};

CanvasSize page_size(int id) {
  if (id == 56 || id == 57 || id == 64) return {720.0, 720.0};
  if (id == 58) return {840.0, 594.0};
  return {612.0, 792.0};
}

// ASCII upper case: the names are ASCII.
std::string upper(std::string_view s) {
  // Works byte by byte without the locale; bytes outside a to z pass through unchanged.
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void apply_panel_variant(int id, std::size_t i, ComicElement& panel) {
  const bool even = i % 2 == 0;
  // Points are fractions of the panel's frame: on a panel 200 wide, 0.92 lies 16 units in from the
  // right. The right edge of an even panel and the left edge of an odd one lean the same way, so
  // the gap between two side by side becomes a slanted strip.
  if (id == 42 || id == 46 || id == 50) {
    // Even positions pull the bottom-right corner in, odd ones push the top-left in.
    panel.freeformPoints = even ? std::vector<CanvasPoint>{{0, 0}, {1, 0}, {0.92, 1}, {0, 1}}
                                : std::vector<CanvasPoint>{{0.08, 0}, {1, 0}, {1, 1}, {0, 1}};
  } else if (id == 33 || id == 38) {
    // Photo prints: white borders, tilted alternately.
    panel.strokeHex = "#FFFFFF";
    panel.strokeWidth = 7.0;
    panel.rotationDegrees = even ? -2.5 : 2.5;
    // Starts from a plain value, not from the panel's present artwork, and replaces that whole;
    // fields not set here take the type's own initial values.
    ComicArtwork art;
    art.shape = BalloonShape::Box;
    art.textHex = "#10131D";
    art.shadow = true;
    art.bridgeBend = 0.0;
    panel.artwork = art;
  }
}

ComicPage build_generic_page(int id, std::uint64_t n) {
  // Ids 0 to 64 fall in the five groups: 12 / 13 is 0, 13 / 13 is 1, 64 / 13 is 4. Ids from 65 on
  // would index past the table, so the designed builder has to take them first.
  const GroupStyle& group = kGroups[id / 13];
  ComicPage page = ComicPage::create(n);
  const CanvasSize size = page_size(id);
  // Set before any frame is worked out, since the panel area, the title's width and the badge's
  // position derive from it.
  page.width = size.width;
  page.height = size.height;
  page.backgroundHex = std::string(group.background);

  const double band = id == 0 ? 0.0 : kTitleBand;
  const double top = kMargin + band;
  const double area_w = page.width - 2.0 * kMargin;
  // On a 612 by 792 page the area is 556 wide and 792 - 98 - 28 = 666 high; id 0, without the
  // band, gets 736.
  const double area_h = page.height - top - kMargin;
  const std::vector<CanvasRect> rects = PageTemplate::panel_rects(*PageTemplate::from_id(id));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const CanvasRect& r = rects[i];
    ComicElement panel = ComicElement::create(ElementKind::Panel, CanvasPoint{});
    // With an area 556 wide, a rectangle at x 0.5 and 0.5 wide starts at 28 + 278 = 306 and is 278
    // wide. Nothing is inset here, so gaps between panels come from the fractions themselves.
    panel.frame = CanvasRect{CanvasPoint{kMargin + r.origin.x * area_w, top + r.origin.y * area_h},
                             CanvasSize{r.size.width * area_w, r.size.height * area_h}};
    panel.fillHex = std::string(group.fills[i % 4]);
    // Ids 39 to 51 alternate two patterns; ids 13 to 25 put paper on positions 0, 3, 6 and so on.
    // Other panels keep the factory's pattern.
    if (id >= 39 && id <= 51)
      panel.fillPattern = i % 2 == 0 ? FillPattern::Speedlines : FillPattern::Halftone;
    else if (id >= 13 && id <= 25 && i % 3 == 0)
      panel.fillPattern = FillPattern::Paper;
    // Comes after the shared fill and pattern, which it leaves as they are.
    apply_panel_variant(id, i, panel);
    page.elements.push_back(std::move(panel));
  }

  if (id >= 13 && id <= 25) page.texture = PageTexture::Newsprint;
  if (id >= 52 && id <= 64) page.texture = PageTexture::Halftone;

  if (band > 0.0) {
    ComicElement title = ComicElement::create(ElementKind::Lettering, CanvasPoint{});
    // At width 612 the title is 386 wide and ends at 414, 20 short of the badge at 434. The floor
    // of 180 would matter only on pages narrower than 406.
    title.frame = CanvasRect{CanvasPoint{28.0, 14.0}, CanvasSize{std::max(page.width - 226.0, 180.0), 56.0}};
    title.text = upper(PageTemplate::name(*PageTemplate::from_id(id)));
    title.fillHex = std::string(group.title_fill);
    title.strokeWidth = group.title_stroke_width;
    title.letteringWarp = group.title_warp;
    title.letteringDepth = group.title_depth;
    title.rotationDegrees = 0.0;
    title.fontSize = 30.0;
    if (!title.artwork) title.artwork = ComicArtwork::make_default();
    // Reset rather than skipped, so that a gradient from the factory's artwork does not remain in
    // groups that have none.
    if (group.title_gradient_end.empty())
      title.artwork->gradientEndHex.reset();
    else
      title.artwork->gradientEndHex = std::string(group.title_gradient_end);
    page.elements.push_back(std::move(title));

    ComicElement badge = ComicElement::create(ElementKind::Caption, CanvasPoint{});
    // The right edge lies at width - 178 + 150, which is width - 28, in line with the panels'
    // margin.
    badge.frame = CanvasRect{CanvasPoint{page.width - 178.0, 22.0}, CanvasSize{150.0, 38.0}};
    badge.text = std::string(group.badge_text);
    badge.fillHex = std::string(group.badge_fill);
    if (!badge.artwork) badge.artwork = ComicArtwork::make_default();
    badge.artwork->shape = group.badge_shape;
    badge.fontSize = 14.0;
    page.elements.push_back(std::move(badge));
  }

  // These positions hang on the page's width and `top`, not on the panel rectangles: the lettering
  // lands at (344, 288) and the balloon at (52, 126). A changed layout for this id would not move
  // them.
  if (id == 41) {
    ComicElement kapow = ComicElement::create(ElementKind::Lettering, CanvasPoint{});
    kapow.frame = CanvasRect{CanvasPoint{page.width - 268.0, top + 190.0}, CanvasSize{230.0, 110.0}};
    kapow.text = "KAPOW!";
    kapow.fillHex = "#FFD60A";
    kapow.fontSize = 48.0;
    kapow.rotationDegrees = -7.0;
    kapow.letteringWarp = 0.35;
    kapow.letteringDepth = 6.0;
    page.elements.push_back(std::move(kapow));

    ComicElement look = ComicElement::create(ElementKind::Balloon, CanvasPoint{});
    look.frame = CanvasRect{CanvasPoint{52.0, top + 28.0}, CanvasSize{180.0, 100.0}};
    look.text = "LOOK OUT!";
    if (!look.artwork) look.artwork = ComicArtwork::make_default();
    look.artwork->shape = BalloonShape::Burst;
    look.artwork->gradientEndHex = "#FFE064";
    // The factory tail's numbers with a tip and a lightning style (not the designs' standard tail).
    ComicBalloonTail tail;
    // Drawn anew for each page, so two pages from this template do not share a tail id.
    tail.id = Uuid::random_v4();
    tail.tip = CanvasPoint{0.75, 1.38};
    tail.anchor = 0.38;
    tail.length = 0.28;
    tail.width = 0.24;
    tail.bend = 0.0;
    tail.isReversed = false;
    tail.style = TailStyle::Lightning;
    look.balloonTails = std::vector<ComicBalloonTail>{tail};
    page.elements.push_back(std::move(look));
  }
  return page;
}

}  // namespace

ComicPage build_template_page(PageTemplate tpl, std::uint64_t page_number) {
  // An empty answer means the template has no design of its own, and only then is the generic page
  // built.
  if (std::optional<ComicPage> designed = build_designed_template(tpl, page_number)) return std::move(*designed);
  return build_generic_page(tpl.id(), page_number);
}

}  // namespace vantrel
