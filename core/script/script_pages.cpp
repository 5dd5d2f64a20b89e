/*
 * Turns script text into finished comic pages. The parsed panels are cut into groups of up to six;
 * the size of a group picks a template, which keeps only its panel elements as frames for the
 * script's entries. A title goes on the first page, ahead of those entries. Entries keep script
 * order, and a balloon counter that restarts for each panel spreads the balloons out.
 */
#include "script/script_pages.h"

#include <algorithm>
#include <cmath>

#include "script/script_parser.h"
#include "templates/template_page.h"

namespace vantrel {
namespace {

// The table below needs one template id for each count from 0 to this, so the two change together.
constexpr std::size_t kPanelsPerPage = 6;

// Generic template by the number of script panels a page receives (0: title only).
constexpr int kTemplateForCount[kPanelsPerPage + 1] = {7, 7, 1, 2, 3, 10, 5};

double clamp_between(double v, double lo, double hi) { return std::min(std::max(lo, v), hi); }

CanvasRect rect(double x, double y, double w, double h) { return {CanvasPoint{x, y}, CanvasSize{w, h}}; }

ComicElement entry_element(const ScriptEntry& entry, const CanvasRect& panel, int& balloon_count) {
  const double x = panel.origin.x, y = panel.origin.y, w = panel.size.width, h = panel.size.height;
  ComicElement e;
  switch (entry.kind) {
    case ScriptEntryKind::Caption:
      e = ComicElement::create(ElementKind::Caption, CanvasPoint{});
      e.frame = rect(x + 12.0, y + 10.0, clamp_between(0.72 * w, 140.0, 260.0), 44.0);
      e.fontSize = 14.5;
      break;
    case ScriptEntryKind::Sfx: {
      e = ComicElement::create(ElementKind::Lettering, CanvasPoint{});
      const double s = clamp_between(0.6 * w, 120.0, 220.0);
      e.frame = rect(x + w - s - 12.0, y + h - 72.0, s, 58.0);
      e.fontSize = 34.0;
      e.fillHex = "#FFCA27";
      break;
    }
    case ScriptEntryKind::Speech:
    case ScriptEntryKind::Thought:
    case ScriptEntryKind::Shout: {
      e = ComicElement::create(ElementKind::Balloon, CanvasPoint{});
      const double u = clamp_between(0.62 * w, 130.0, 220.0);
      // Captions and sound effects leave the counter alone, so only balloons use up places.
      const int b = balloon_count++;
      // Two to a row, alternating left and right, rows 58 apart, kept inside the panel.
      const double bx = x + 14.0 + static_cast<double>(b % 2) * std::max(w - u - 28.0, 0.0);
      // With h = 200 the first two rows start at y + 16 and y + 74; the third would start at y +
      // 132 but is held at y + 114, which leaves 12 below the 74-high balloon. Under h = 94 the
      // outer max wins and keeps the top at y + 8.
      const double by = std::max(y + 8.0, std::min(y + 16.0 + static_cast<double>(b / 2) * 58.0, y + h - 86.0));
      e.frame = rect(bx, by, u, 74.0);
      e.fontSize = 13.5;
      if (!e.artwork) e.artwork = ComicArtwork::make_default();
      e.artwork->shape = entry.kind == ScriptEntryKind::Thought ? BalloonShape::Thought
                         : entry.kind == ScriptEntryKind::Shout ? BalloonShape::Burst
                                                                : BalloonShape::Oval;
      break;
    }
  }
  // Set after the switch, because each case replaces e as a whole.
  e.text = entry.text;
  return e;
}

ComicElement title_lettering(const std::string& title, double page_width) {
  ComicElement e = ComicElement::create(ElementKind::Lettering, CanvasPoint{});
  e.frame = rect(36.0, 14.0, std::max(page_width - 72.0, 240.0), 58.0);
  e.text = title;
  e.fontSize = 46.0;
  return e;
}

}  // namespace

std::vector<CanvasRect> panel_frames(const std::vector<ComicElement>& elements) {
  std::vector<CanvasRect> frames;
  for (const ComicElement& e : elements)
    if (e.kind == ElementKind::Panel) frames.push_back(e.frame);
  return frames;
}

std::vector<ComicPage> build_pages_from_script(std::string_view script, std::uint64_t first_page_number) {
  const ParsedScript parsed = parse_script(script);
  std::vector<ComicPage> pages;
  if (parsed.panels.empty() && !parsed.title) return pages;

  // Rounds up: 8 panels give (8 + 5) / 6 = 2 pages. A script with just a title still gets one.
  const std::size_t chunks = parsed.panels.empty() ? 1 : (parsed.panels.size() + kPanelsPerPage - 1) / kPanelsPerPage;
  for (std::size_t k = 0; k < chunks; ++k) {
    const std::size_t begin = k * kPanelsPerPage;
    // For 8 panels the second page has begin 6 and count 2, hence template 1.
    const std::size_t count = std::min(kPanelsPerPage, parsed.panels.size() - std::min(begin, parsed.panels.size()));
    ComicPage page = build_template_page(*PageTemplate::from_id(kTemplateForCount[count]), first_page_number + k);
    std::erase_if(page.elements, [](const ComicElement& e) { return e.kind != ElementKind::Panel; });
    if (k == 0 && parsed.title) page.elements.push_back(title_lettering(*parsed.title, page.width));

    // These are copies, so growing page.elements in the loop cannot invalidate them.
    const std::vector<CanvasRect> frames = panel_frames(page.elements);
    for (std::size_t j = 0; j < count && j < frames.size(); ++j) {
      int balloons = 0;
      for (const ScriptEntry& entry : parsed.panels[begin + j].entries)
        page.elements.push_back(entry_element(entry, frames[j], balloons));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace vantrel
