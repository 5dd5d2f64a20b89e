// Pages from a comic script: six script panels to a page on generic
// templates, with one element per caption, line of speech, thought, shout or
// sound effect.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace vantrel {

// The finished pages in order, the first named "Page {first_page_number}".
// Empty when the script has neither a panel nor a title. Never fails.
std::vector<ComicPage> build_pages_from_script(std::string_view script, std::uint64_t first_page_number);

// The frames of the panel elements of the list, in list order.
std::vector<CanvasRect> panel_frames(const std::vector<ComicElement>& elements);

}  // namespace vantrel
