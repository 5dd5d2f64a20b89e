// Finished pages from templates: the generic layout pages of ids 0 to 64 and,
// through the designed builder, the hand-designed pages of ids 65 to 83.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "templates/page_template.h"

namespace vantrel {

// A new page with fresh ids for the page, its elements and tails, named
// "Page {n}" (designs 68 to 83: "{n}. {template name}"). Never fails; the
// caller owns the page and inserts it where it likes.
ComicPage build_template_page(PageTemplate tpl, std::uint64_t page_number);

}  // namespace vantrel
