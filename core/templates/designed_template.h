// The nineteen hand-designed template pages, ids 65 to 83.
#pragma once

#include <cstdint>
#include <optional>

#include "model/records.h"
#include "templates/page_template.h"

namespace vantrel {

// The designed page of ids 65 to 83, nothing for ids 0 to 64 (the generic
// builder makes those). Ids of the page, elements and tails are fresh.
std::optional<ComicPage> build_designed_template(PageTemplate tpl, std::uint64_t page_number);

}  // namespace vantrel
