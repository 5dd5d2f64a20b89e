// UUID text: parsing of the four accepted forms (32 hex digits, hyphenated
// 8-4-4-4-12, that form in braces, or "urn:uuid:" plus it), digits in either
// case. Writing is Uuid::to_string (36 lower-case hyphenated characters).
#pragma once

#include <string_view>

#include "model/ids.h"
#include "util/result.h"

namespace vantrel {

// The UUID, or a description of the fault (without the "UUID parsing failed: " prefix).
Result<Uuid> parse_uuid_text(std::string_view text);

}  // namespace vantrel
