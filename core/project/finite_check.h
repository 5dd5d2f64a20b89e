// The save's guard against numbers that JSON cannot hold: finds a non-finite
// value in a float key that may not be null (the reader would refuse the file).
#pragma once

#include <optional>
#include <string>

#include "model/records.h"

namespace vantrel {

// A description naming the first such key ("`strokeWidth` of element {id} is not
// a finite number"), or nullopt. Optional keys written as null read back as
// absent and are not reported.
std::optional<std::string> find_non_finite_number(const ComicProject& project);

}  // namespace vantrel
