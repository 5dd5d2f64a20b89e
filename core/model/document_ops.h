// Small operations on the document records: a balloon's effective tails, page
// renumbering, and making element ids unique in an opened project. (Member
// operations -- set_image, regenerate_ids, touch -- are declared in records.h.)
#pragma once

#include <vector>

#include "model/records.h"

namespace vantrel {

// The tails to draw and edit: a copy of balloonTails when present (empty means
// none); otherwise one tail from the single-tail keys for a balloon (fallbacks
// 0.38 / 0.24 / 0.22, a fresh id at every call), and none for other kinds.
std::vector<ComicBalloonTail> resolve_balloon_tails(const ComicElement& element);

// Renames each page called "Page " plus only ASCII digits (or nothing) after
// its position counted from 1; other names stay and still count.
void renumber_pages(ComicProject& project);

// Gives every element whose id repeats an earlier element's id (anywhere in the
// project) a fresh id, so that each photo gets its own archive entry. Links keep
// pointing at the first holder of the id. Returns how many ids changed.
int make_element_ids_unique(ComicProject& project);

}  // namespace vantrel
