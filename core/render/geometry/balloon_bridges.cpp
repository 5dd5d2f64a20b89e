/*
 * Turns the balloon links of a page into bands the page renderer can stroke. A first pass maps ids
 * to list positions, so a link may point forwards or backwards in the list. A second pass resolves
 * the links, runs each band between the two frame centres and files it under the earlier balloon,
 * so that both balloons are painted over its ends.
 */
#include "render/geometry/balloon_bridges.h"

#include <algorithm>
#include <unordered_map>

#include "util/numeric.h"

namespace vantrel {

namespace {
constexpr double kMinBridgeHeight = 22.0;
constexpr double kBridgeWidthFactor = 0.1;
}  // namespace

BridgeMap balloon_bridges(const ComicPage& page) {
  const auto& els = page.elements;
  std::unordered_map<ElementId, std::size_t> balloon_index;
  for (std::size_t i = 0; i < els.size(); ++i)
    if (els[i].kind == ElementKind::Balloon) balloon_index[els[i].id] = i;

  BridgeMap out;
  for (std::size_t si = 0; si < els.size(); ++si) {
    const ComicElement& s = els[si];
    if (s.kind != ElementKind::Balloon || !s.artwork || !s.artwork->nextBalloonId) continue;
    const auto found = balloon_index.find(*s.artwork->nextBalloonId);
    if (found == balloon_index.end() || found->second == si) continue;
    const ComicElement& t = els[found->second];

    BalloonBridge b;
    b.start.x = s.frame.origin.x + s.frame.size.width / 2.0;
    b.start.y = s.frame.origin.y + s.frame.size.height / 2.0;
    b.end.x = t.frame.origin.x + t.frame.size.width / 2.0;
    b.end.y = t.frame.origin.y + t.frame.size.height / 2.0;
    const double dx = b.end.x - b.start.x, dy = b.end.y - b.start.y;
    const double k = nclamp(s.artwork->bridgeBend, -1.0, 1.0);
    // The midpoint moved by k times (-dy, dx), at right angles to the link: from (0, 0) to (100,
    // 0) with k = 0.5 it is (50, 50), and the curve itself passes through (50, 25).
    b.control.x = (b.start.x + b.end.x) / 2.0 + k * -dy;
    b.control.y = (b.start.y + b.end.y) / 2.0 + k * dx;
    // nmin: a target height that is not a number gives the source's.
    b.width = nmax(nmin(t.frame.size.height, s.frame.size.height), kMinBridgeHeight) * kBridgeWidthFactor;
    b.fill_hex = s.fillHex;
    b.stroke_hex = s.strokeHex;
    b.stroke_width = s.strokeWidth;
    b.opacity = nmin(s.opacity, t.opacity);
    out[els[std::min(si, found->second)].id].push_back(std::move(b));
  }
  return out;
}

}  // namespace vantrel
