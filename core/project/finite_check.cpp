/*
 * Walks a project in document order, each page's own numbers before its elements', and describes
 * the first NaN or infinity it meets. One Finder carries the result through the whole walk: once
 * `found` is set, later checks leave it alone.
 */
#include "project/finite_check.h"

#include <cmath>

namespace vantrel {
namespace {

struct Finder {
  std::optional<std::string> found;

  bool check(double value, const char* key, const std::string& owner) {
    // Returns false from the first finding on, even for a finite value; the callers here ignore
    // the result and look at `found`.
    if (found || std::isfinite(value)) return !found;
    found = std::string("`") + key + "` of " + owner + " is not a finite number";
    return false;
  }

  void element(const ComicElement& e) {
    const std::string owner = "element " + e.id.to_string();
    check(e.frame.origin.x, "frame.origin.x", owner);
    check(e.frame.origin.y, "frame.origin.y", owner);
    check(e.frame.size.width, "frame.size.width", owner);
    check(e.frame.size.height, "frame.size.height", owner);
    check(e.strokeWidth, "strokeWidth", owner);
    check(e.cornerRadius, "cornerRadius", owner);
    check(e.rotationDegrees, "rotationDegrees", owner);
    check(e.opacity, "opacity", owner);
    if (e.balloonTails)
      for (const ComicBalloonTail& t : *e.balloonTails) {
        const std::string tail = "a balloon tail of " + owner;
        check(t.anchor, "anchor", tail);
        check(t.length, "length", tail);
        check(t.width, "width", tail);
        check(t.bend, "bend", tail);
        if (t.tip) {
          check(t.tip->x, "tip.x", tail);
          check(t.tip->y, "tip.y", tail);
        }
      }
    if (e.artwork) check(e.artwork->bridgeBend, "artwork.bridgeBend", owner);
    if (e.freeformPoints)
      for (const CanvasPoint& p : *e.freeformPoints) {
        check(p.x, "freeformPoints.x", owner);
        check(p.y, "freeformPoints.y", owner);
      }
  }
};

}  // namespace

std::optional<std::string> find_non_finite_number(const ComicProject& project) {
  Finder f;
  for (const ComicPage& page : project.pages) {
    const std::string owner = "page " + page.id.to_string();
    f.check(page.width, "width", owner);
    f.check(page.height, "height", owner);
    for (const ComicElement& e : page.elements) {
      // Spares the remaining elements after a finding. A bad width on a page without elements
      // passes this by, but later checks cannot replace it and the final return reports it.
      if (f.found) return f.found;
      f.element(e);
    }
  }
  return f.found;
}

}  // namespace vantrel
