/*
 * Works on document records in memory: it derives a balloon's tails, swaps images, stamps the
 * change time, and renews ids and page names. Apart from resolve_balloon_tails, which returns a
 * copy, these functions change the record they are given.
 */
#include "model/document_ops.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

std::vector<ComicBalloonTail> resolve_balloon_tails(const ComicElement& element) {
  // Presence decides, not content: an empty list is returned as it is and never reaches the
  // fallback.
  if (element.balloonTails) return *element.balloonTails;
  if (element.kind != ElementKind::Balloon) return {};
  // These fallbacks are those of old single-tail files, not a new tail's.
  ComicBalloonTail tail;
  tail.id = Uuid::random_v4();
  tail.anchor = element.balloonTailAnchor.value_or(0.38);
  tail.length = element.balloonTailLength.value_or(0.24);
  tail.width = element.balloonTailWidth.value_or(0.22);
  tail.bend = 0.0;
  tail.isReversed = element.balloonTailReversed.value_or(false);
  tail.tip.reset();
  tail.style = TailStyle::Curved;
  return {tail};
}

void ComicElement::set_image(ImageData bytes) {
  imageData = std::move(bytes);
  // A content mode or filter already chosen survives the swap; scale and offsets do not.
  if (!imageContentMode) imageContentMode = ImageContentMode::Fill;
  imageScale = 1.0;
  imageOffsetX = 0.0;
  imageOffsetY = 0.0;
  if (!imageFilter) imageFilter = ImageFilter::None;
  imageStoragePath.reset();
}

void ComicPage::regenerate_ids() {
  id = Uuid::random_v4();
  // A later element sharing an id overwrites the map entry, so both end with one new id.
  std::unordered_map<Uuid, Uuid> fresh;
  // The map must be complete before links are rewritten, since a link may point to a later
  // element.
  for (const ComicElement& e : elements) fresh[e.id] = Uuid::random_v4();
  for (ComicElement& e : elements) {
    e.id = fresh[e.id];
    if (e.artwork && e.artwork->nextBalloonId) {
      auto it = fresh.find(*e.artwork->nextBalloonId);
      if (it != fresh.end())
        e.artwork->nextBalloonId = it->second;
      else
        e.artwork->nextBalloonId.reset();
    }
    e.imageStoragePath.reset();
  }
}

void ComicProject::touch() { modifiedAt = UtcTimestamp::now(); }

void renumber_pages(ComicProject& project) {
  constexpr std::string_view kPrefix = "Page ";
  std::size_t position = 0;
  for (ComicPage& page : project.pages) {
    // Counted before the name test, so in second place "Page 7" becomes "Page 2", while "Page 7b"
    // stays.
    ++position;
    std::string_view name = page.name;
    if (!name.starts_with(kPrefix)) continue;
    bool digits_only = true;
    for (char c : name.substr(kPrefix.size()))
      if (c < '0' || c > '9') digits_only = false;
    if (digits_only) page.name = std::string(kPrefix) + std::to_string(position);
  }
}

int make_element_ids_unique(ComicProject& project) {
  std::unordered_set<Uuid> seen;
  int changed = 0;
  for (ComicPage& page : project.pages)
    for (ComicElement& e : page.elements) {
      if (seen.insert(e.id).second) continue;
      // Draws again until the id is new to the set, which also records it.
      do e.id = Uuid::random_v4();
      while (!seen.insert(e.id).second);
      ++changed;
    }
  return changed;
}

}  // namespace vantrel
