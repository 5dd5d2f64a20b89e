// RFC 3339 timestamps: writing in UTC ("2024-05-01T08:00:00Z", fraction of 0,
// 3, 6 or 9 digits) and reading with "T", "t" or a space between date and
// time and "Z", "z", "UTC" (any case) or a +hh:mm / -hh:mm offset, converted to UTC.
#pragma once

#include <string>
#include <string_view>

#include "model/ids.h"
#include "util/result.h"

namespace vantrel {

void append_rfc3339(std::string& out, const UtcTimestamp& time);
std::string format_rfc3339(const UtcTimestamp& time);

// The instant, or the parser's description of the fault ("input contains invalid characters",
// "premature end of input", "input is out of range", "trailing input"). Instants whose UTC year
// falls outside 0000..9999 are out of range, since they could not be written back in four digits.
Result<UtcTimestamp> parse_rfc3339(std::string_view text);

}  // namespace vantrel
