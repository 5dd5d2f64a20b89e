// Number text of every JSON file the program writes: the fewest significant
// digits that read back to the same double, laid out positionally for decimal
// exponents -5..15 (whole values end in ".0") and as d[.ddd]e±N otherwise;
// a value that is not finite is written as null.
#pragma once

#include <string>

namespace vantrel {

// Appends the number text of `value` (e.g. 612.0, 0.30000000000000004, 1e+16, 0.00001, 1e-6, -0.0, null).
void append_json_number(std::string& out, double value);

// The same text as a new string.
std::string format_json_number(double value);

}  // namespace vantrel
